#pragma once

/*  The parameter symbols: names such as COMP_GAIN or DELAY_RECORD and the parameter numbers they
    stand for. The layout documents name meters, first-generation toggles and toggle groups by
    symbol. Data only and free of JUCE, so the configuration generator shares the one table.

    The rows are made by the compiler from each family's word list and its counting rule:
      - the words count up from 0, one up per word;
      - the word right after END counts from 200 (the modulation targets, mostly ...CTRL), even
        where END itself is written with a number;
      - a word written WORD=n takes n, and the count goes on from n + 1.
    The families stand in table order; findParameterSymbol searches in that order.              */

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

struct ParameterSymbol
{
    const char* symbol;   // FAMILY_WORD
    int number;
};

namespace parameter_symbols_detail
{
    struct Family
    {
        const char* prefix;
        int rows;             // as many as the words, checked below
        const char* words;
    };

    inline constexpr Family families[] = {
        { "GLOBAL", 43,
          "LEVEL1 LEVEL2 DUMMY1 DUMMY2 DUMMY3 DUMMY4 REVERBMIX EFFECTSMIX CABINETBYP TUNINGREF "
          "PWRAMPBYP TUNERMUTE DELAYSPILL USETUNEOFFSETS END OFFSET1=14 OFFSET2=16 OFFSET3 "
          "OFFSET4 OFFSET5 OFFSET6 OUT1PHASE OUT2PHASE TONETYPE OUT1EQ1 OUT1EQ2 OUT1EQ3 OUT1EQ4 "
          "OUT1EQ5 OUT1EQ6 OUT1EQ7 OUT1EQ8 DUMMY5 OUT2EQ1 OUT2EQ2 OUT2EQ3 OUT2EQ4 OUT2EQ5 OUT2EQ6 "
          "OUT2EQ7 OUT2EQ8 DUMMY6 END1" },
        { "CONTROLLERS", 65,
          "LFO1TYPE LFO1FREQ LFO1DEPTH LFO1DUTY LFO1PHASE LFO1TEMPO LFO2TYPE LFO2FREQ LFO2DEPTH "
          "LFO2DUTY LFO2PHASE LFO2TEMPO ADSR1MODE ADSR1RETRIG ADSR1ATTACK ADSR1DECAY ADSR1SUSTAIN "
          "ADSR1LEVEL ADSR1RELEASE ADSR1THRESH ADSR2MODE ADSR2RETRIG ADSR2ATTACK ADSR2DECAY "
          "ADSR2SUSTAIN ADSR2LEVEL ADSR2RELEASE ADSR2THRESH ENVATTACK ENVRELEASE TEMPO TEMPOTOUSE "
          "SEQFREQ SEQTEMPO SEQSTAGES SEQ1 SEQ2 SEQ3 SEQ4 SEQ5 SEQ6 SEQ7 SEQ8 SEQ9 SEQ10 SEQ11 "
          "SEQ12 SEQ13 SEQ14 SEQ15 SEQ16 AUTODELAY ENVSENS ENVGAIN SEQRUN END LFO1FREQCTRL "
          "LFO2FREQCTRL LFO1DEPTHCTRL LFO2DEPTHCTRL LFO1DUTYCTRL LFO2DUTYCTRL LFO1RUNCTRL "
          "LFO2RUNCTRL SEQRUNCTRL" },
        { "MOD", 14,
          "CTRTLID STARTPT MIDPT ENDPT SLOPE DAMPING EFFECTID PARAM SCALE OFFSET AUTOENGAGE "
          "PCRESET OFFVAL END" },
        { "CABINET", 22,
          "TYPEL MICL TYPER MICR LINK LEVELL LEVELR PANL PANR LEVEL PAN BYPASSMODE MODE BYPASS "
          "DRIVEL DRIVER DIRECT DIRFREQ END MIXCTRL LEVELCTRL PANCTRL" },
        { "COMP", 18,
          "THRESH RATIO ATTACK RELEASE LEVEL KNEE AUTO PEAKRMS CONTOUR BYPASS SIDECHAIN MIX TYPE "
          "BYPASSMODE DELAYTIME AUTOMODE END MIXCTRL" },
        { "OUTPUT", 17,
          "LEVEL1 LEVEL2 LEVEL3 LEVEL4 PAN1 PAN2 PAN3 PAN4 MAIN LEVEL PAN BYPASSMODE BYPASS END "
          "MIXCTRL LEVELCTRL PANCTRL" },
        { "DISTORT", 52,
          "TYPE DRIVE BASS MID TREBLE MASTER HPFREQ LPFREQ TONEFREQ TONESPACE BRIGHTCAP WSLPF "
          "XFHPF XFLPF TONELOC INPUTSELECT DEPTH OFFSET CLIPTYPE2 RESISTANCE PRESENCE LEVEL PAN "
          "BYPASSMODE BETA PRESFREQ SPKRFREQ SPKRGAIN FLAGS WARMTH THUMP GLOBALAMP WSHPF "
          "STABILIZER TONETYPE TIMECONST BIAS FBTYPE SPKRGAIN2 END MIXCTRL LEVELCTRL PANCTRL "
          "DRIVECTRL BASSCTRL MIDCTRL TREBLECTRL MASTERCTRL BRIGHTSW=250 SOLOSW DEEPSW BOOSTSW" },
        { "FILTER", 17,
          "TYPE FREQ Q GAIN LEVEL BAL BYPASSMODE OFFSET BYPASS PANL PANR END FREQCTRL QCTRL "
          "GAINCTRL LEVELCTRL PANCTRL" },
        { "REVERB", 31,
          "TYPE TIME HICUT HFRATIO DIFFUSION SIZE REVERBDELAY EARLYLEVEL REVERBLEVEL PREDELAY "
          "LOWCUT DEPTH RATE MIX LEVEL PAN BYPASSMODE GLOBALMIX GAIN DENSITY INPDIFF INDIFFTIME "
          "BYPASS NUMSPRINGS TONE END MIXCTRL LEVELCTRL PANCTRL TIMECTRL GAINCTRL" },
        { "DELAY", 73,
          "TYPE TIME FINE RATIO FEED FEEDL FEEDR DELAYPAN SPREAD TEMPO LOCUT HICUT RATE1 RATE2 "
          "DEPTH1 DEPTH2 DRIVE MIX LEVEL PAN BYPASSMODE GLOBALMIX BYPASS GAIN LFO1TYPE LFO2TYPE "
          "TIMER FINER MSTRFDBK TEMPOR FEEDLR FEEDRL LEVELL LEVELR PANL PANR LFO1PHASE LFO2PHASE "
          "SPLICETIME RUN MODE FILTORDER ATTEN THRESH RELEASE MAXDEPTH DIFFUSE DIFFTIME PHASEREV "
          "LFO1TARGET LFO2TARGET LFO1TEMPO LFO2TEMPO END RECORD=54 PLAY ONCE DUB REVERSE "
          "MIXCTRL=200 LEVELCTRL PANCTRL TIMECTRL TIMERCTRL FEEDCTRL DELAYPANCTRL SPREADCTRL "
          "GAINCTRL RATIOCTRL RUNCTRL LEVELLCTRL LEVELRCTRL MSTRFDBKCTRL" },
        { "ENHANCER", 8,
          "WIDTH PHASE BAL BYPASS PANL PANR END WIDTHCTRL" },
        { "MULTITAP", 146,
          "TIME1 TIME2 TIME3 TIME4 TEMPO1 TEMPO2 TEMPO3 TEMPO4 LEVEL1 LEVEL2 LEVEL3 LEVEL4 "
          "FEEDBACK1 FEEDBACK2 FEEDBACK3 FEEDBACK4 PAN1 PAN2 PAN3 PAN4 RATE1 RATE2 RATE3 RATE4 "
          "LFOTEMPO1 LFOTEMPO2 LFOTEMPO3 LFOTEMPO4 MIX LEVEL PAN BYPASSMODE GLOBALMIX INGAIN "
          "BYPASS TYPE DECAY DIFFUSION THRESH SPLICE MSTRTIME MSTRLVL MSTRPAN MSTRFREQ MSTRQ "
          "MSTRFDBK MSTRPITCH MSTRDTN DETUNE1 DETUNE2 DETUNE3 DETUNE4 SHIFT1 SHIFT2 SHIFT3 SHIFT4 "
          "FREQ1 FREQ2 FREQ3 FREQ4 Q1 Q2 Q3 Q4 MSTRRATE ATTEN MSTRDEPTH DIRECTION MAXDEPTH DEPTH1 "
          "DEPTH2 DEPTH3 DEPTH4 LFOLOCK FBKSEND FBKRET STEREO TIMEM TIMEL SUBDIV QUANTIZE RDECAY "
          "DECAYSTYLE NUMTAPS SHUFFLE RTEMPO SPREAD PANSHAPE PANALPHA LOWCUT HICUT OFFSET "
          "FEEDBACK TIME1M TIME1L TIME2M TIME2L TIME3M TIME3L TIME4M TIME4L TIME5M TIME5L TIME6M "
          "TIME6L TIME7M TIME7L TIME8M TIME8L TIME9M TIME9L TIME10M TIME10L RLEVEL1 RLEVEL2 "
          "RLEVEL3 RLEVEL4 RLEVEL5 RLEVEL6 RLEVEL7 RLEVEL8 RLEVEL9 RLEVEL10 REFTEMPO TRACKTEMPO "
          "RELEASE DIFFUSE END MIXCTRL LEVELCTRL PANCTRL GAINCTRL MSTRTIMECTRL MSTRLVLCTRL "
          "MSTRPANCTRL MSTRFREQCTRL MSTRQCTRL MSTRFDBKCTRL MSTRPITCHCTRL MSTRDTNCTRL MSTRRATECTRL "
          "MSTRDEPTHCTRL FREQ1CTRL FREQ2CTRL FREQ3CTRL FREQ4CTRL" },
        { "CHORUS", 29,
          "VOICES RATE TEMPO DEPTH BASS TREBLE BASSFREQ TREBFREQ DELAYTIME LFOPHASE LFOTYPE AUTO "
          "MIX LEVEL PAN BYPASSMODE GLOBALMIX FLAGS PHASEREV WIDTH LFO2RATE LFO2DEPTH HICUT END "
          "MIXCTRL LEVELCTRL PANCTRL RATECTRL DEPTHCTRL" },
        { "FLANGER", 31,
          "RATE TEMPO DEPTH FEEDBACK BASS TREBLE BASSFREQ TREBFREQ DELAYTIME MANUAL LFOPHASE "
          "LFOTYPE LFOFILTER AUTO MIX LEVEL PAN BYPASSMODE GLOBALMIX FLAGS PHASEREV DRYDELAY "
          "HICUT END MIXCTRL LEVELCTRL PANCTRL RATECTRL DEPTHCTRL FEEDBACKCTRL MANUALCTRL" },
        { "FORMANT", 18,
          "FSTART FMID FEND Q CTRL MIX LEVEL PAN BYPASSMODE GLOBALMIX SPARE BYPASS END MIXCTRL "
          "LEVELCTRL PANCTRL CTRLCTRL QCTRL" },
        { "GEQ", 21,
          "GAIN1 GAIN2 GAIN3 GAIN4 GAIN5 GAIN6 GAIN7 GAIN8 MIX LEVEL PAN BYPASSMODE GLOBALMIX "
          "SPARE1 SPARE2 SPARE3 BYPASS END MIXCTRL LEVELCTRL PANCTRL" },
        { "PEQ", 28,
          "FREQ1 FREQ2 FREQ3 FREQ4 FREQ5 Q1 Q2 Q3 Q4 Q5 GAIN1 GAIN2 GAIN3 GAIN4 GAIN5 MIX LEVEL "
          "PAN BYPASSMODE GLOBALMIX LFTYPE HFTYPE SPARE3 BYPASS END MIXCTRL LEVELCTRL PANCTRL" },
        { "PHASER", 24,
          "ORDER RATE LFOTYPE TEMPO DEPTH FEEDBACK FSTART FSPAN LFOPHASE MIX LEVEL PAN BYPASSMODE "
          "GLOBALMIX BYPASS BIAS END MIXCTRL LEVELCTRL PANCTRL RATECTRL DEPTHCTRL FEEDBACKCTRL "
          "FSTARTCTRL" },
        { "NOISEGATE", 5,
          "THRESH RATIO RELEASE ATTACK END" },
        { "PITCH", 93,
          "TYPE PITCHMODE CTRL HARM1 HARM2 KEY SCALE MODE DETUNE1 DETUNE2 SHIFT1 SHIFT2 LEVEL1 "
          "LEVEL2 PAN1 PAN2 DELAY1 DELAY2 FEEDBACK1 FEEDBACK2 TRACKMODE TRACKING MIX LEVEL PAN "
          "BYPASSMODE GLOBALMIX GAIN FLAGS XFADE SPLICE1 SPLICE2 DTEMPO1 DTEMPO2 STEMPO1 STEMPO2 "
          "FBTYPE DIRECTION LPFREQ GLIDE MDELAY MFDBK MPAN MLEVEL CUSTOMNOTES NOTE2 NOTE3 NOTE4 "
          "NOTE5 NOTE6 NOTE7 NOTE8 CUSTOMSCALE1 CUSTOMSCALE2 NUMSTEPS NUMREPEATS ARPRUN TEMPO "
          "STEP1 STEP2 STEP3 STEP4 STEP5 STEP6 STEP7 STEP8 STEP9 STEP10 STEP11 STEP12 STEP13 "
          "STEP14 STEP15 STEP16 AMPSHAPE AMPALPHA PANSHAPE PANALPHA TIME1 TIME2 SOURCE END "
          "MIXCTRL LEVELCTRL PANCTRL CTRLCTRL DETUNE1CTRL DETUNE2CTRL GAINCTRL MDELAYCTRL "
          "MFDBKCTRL MPANCTRL MLEVELCTRL" },
        { "PTICH", 1,
          "RUNCTRL=211" },
        { "ROTARY", 17,
          "RATE LFDEPTH HFDEPTH HFLEVEL TEMPO MIX LEVEL PAN BYPASSMODE GLOBALMIX HFLENGTH BYPASS "
          "END MIXCTRL LEVELCTRL PANCTRL RATECTRL" },
        { "TREMOLO", 23,
          "TYPE LFOTYPE RATE DEPTH DUTY TEMPO MIX LEVEL PAN BYPASSMODE GLOBALMIX PHASE WIDTH "
          "CENTER BYPASS END MIXCTRL LEVELCTRL PANCTRL RATECTRL DEPTHCTRL DUTYCTRL WIDTHCTRL" },
        { "WAH", 18,
          "TYPE FSTART FSTOP Q TRACK FREQ LEVEL PAN BYPASSMODE GLOBALMIX SPARE1 SPARE2 BYPASS END "
          "MIXCTRL LEVELCTRL PANCTRL FREQCTRL" },
        { "FUZZ", 17,
          "TYPE DRIVE TONE LEVEL MIX BYPASSMODE SLEW BYPASS LOCUT HICUT CLIPTYPE BIAS END=16 "
          "MIXCTRL DRIVECTRL TONECTRL LEVELCTRL" },
        { "MIXER", 20,
          "GAIN1 GAIN2 GAIN3 GAIN4 PAN1 PAN2 PAN3 PAN4 MASTER MODE END GAIN1CTRL GAIN2CTRL "
          "GAIN3CTRL GAIN4CTRL PAN1CTRL PAN2CTRL PAN3CTRL PAN4CTRL MASTERCTRL" },
        { "FEEDBACK", 10,
          "MIX LEVEL PAN BYPASSMODE GLOBALMIX BYPASS END MIXCTRL LEVELCTRL PANCTRL" },
        { "SYNTH", 47,
          "TYPE1 FREQ1 TRACK1 SHIFT1 DETUNE1 DUTY1 LEVEL1 PAN1 ATTACK1 HICUT1 Q1 TYPE2 FREQ2 "
          "TRACK2 SHIFT2 DETUNE2 DUTY2 LEVEL2 PAN2 ATTACK2 HICUT2 Q2 SPARE1 MIX LEVEL PAN "
          "BYPASSMODE GLOBALMIX BYPASS END MIXCTRL LEVELCTRL PANCTRL FREQ1CTRL DUTY1CTRL "
          "LEVEL1CTRL PAN1CTRL HICUT1CTRL FREQ2CTRL DUTY2CTRL LEVEL2CTRL PAN2CTRL HICUT2CTRL "
          "SHIFT1CTRL SHIFT2CTRL DETUNE1CTRL DETUNE2CTRL" },
        { "VOCODER", 57,
          "INSOURCE NUMBANDS FREQSTART FREQSTOP CSHIFT FREEZE MASTERLVL MASTERPAN RES ATTACK "
          "RELEASE HPMIX MIX LEVEL PAN BYPASSMODE GLOBALMIX LEVEL1 LEVEL2 LEVEL3 LEVEL4 LEVEL5 "
          "LEVEL6 LEVEL7 LEVEL8 LEVEL9 LEVEL10 LEVEL11 LEVEL12 LEVEL13 LEVEL14 LEVEL15 LEVEL16 "
          "PAN1 PAN2 PAN3 PAN4 PAN5 PAN6 PAN7 PAN8 PAN9 PAN10 PAN11 PAN12 PAN13 PAN14 PAN15 PAN16 "
          "BYPASS END MIXCTRL LEVELCTRL PANCTRL MASTERLVLCTRL MASTERPANCTRL FREEZECTRL" },
        { "MEGATAP", 24,
          "INGAIN MASTERLVL TIME FINE NUMTAPS TIMESHAPE TIMEALPHA AMPSHAPE AMPALPHA PANSHAPE "
          "PANALPHA RANDOM MIX LEVEL PAN BYPASSMODE GLOBALMIX BYPASS END MIXCTRL LEVELCTRL "
          "PANCTRL GAINCTRL MASTERLVLCTRL" },
        { "CROSSOVER", 19,
          "FREQ FREQRANGE LOWGAINL HIGAINL LOWGAINR HIGAINR LOWPANL HIPANL LOWPANR HIPANR MIX "
          "LEVEL PAN BYPASSMODE BYPASS END MIXCTRL LEVELCTRL PANCTRL" },
        { "GATE", 17,
          "THRESH ATTACK HOLD RELEASE RATIO KEY LOWCUT HICUT MIX LEVEL PAN BYPASSMODE BYPASS END "
          "MIXCTRL LEVELCTRL PANCTRL" },
        { "RINGMOD", 16,
          "COARSE FINE TRACK LOWCUT MIX LEVEL PAN BYPASSMODE GLOBALMIX BYPASS END MIXCTRL "
          "LEVELCTRL PANCTRL COARSECTRL FINECTRL" },
        { "MULTICOMP", 32,
          "FREQ1 FREQ2 THRESH1 RATIO1 ATTACK1 RELEASE1 LEVEL1 DETECT1 MUTE1 THRESH2 RATIO2 "
          "ATTACK2 RELEASE2 LEVEL2 DETECT2 MUTE2 THRESH3 RATIO3 ATTACK3 RELEASE3 LEVEL3 DETECT3 "
          "MUTE3 MIX LEVEL PAN BYPASSMODE BYPASS END MIXCTRL LEVELCTRL PANCTRL" },
        { "QUADCHO", 56,
          "MASTERTIME MASTERLVL MASTERPAN MASTERRATE MASTERDEPTH MASTERFDBK TIME1 TIME2 TIME3 "
          "TIME4 LEVEL1 LEVEL2 LEVEL3 LEVEL4 PAN1 PAN2 PAN3 PAN4 DEPTH1 DEPTH2 DEPTH3 DEPTH4 "
          "MORPH1 MORPH2 MORPH3 MORPH4 TYPE1 TYPE2 TYPE3 TYPE4 RATE1 RATE2 RATE3 RATE4 MDEPTH "
          "MODE LFOLOCK WIDE PHASE MIX LEVEL PAN BYPASSMODE GLOBALMIX BYPASS HICUT END MIXCTRL "
          "LEVELCTRL PANCTRL MSTRTIMECTRL MSTRLVLCTRL MSTRPANCTRL MSTRRATECTRL MSTRDEPTHCTRL "
          "MSTRFDBKCTRL" },
        { "RESONATOR", 51,
          "MODE CHORD INGAIN FREQ MASTERFREQ MASTERLVL MASTERPAN MASTERFDBK MASTERQ FREQ1 FREQ2 "
          "FREQ3 FREQ4 FDBK1 FDBK2 FDBK3 FDBK4 LOC1 LOC2 LOC3 LOC4 Q1 Q2 Q3 Q4 LEVEL1 LEVEL2 "
          "LEVEL3 LEVEL4 PAN1 PAN2 PAN3 PAN4 MIX LEVEL PAN BYPASSMODE GLOBALMIX BYPASS INPUTMODE "
          "END MIXCTRL LEVELCTRL PANCTRL INGAINCTRL FREQCTRL MSTRFREQCTRL MSTRLVLCTRL MSTRPANCTRL "
          "MSTRFDBKCTRL MSTRQCTRL" },
        { "GRUNGE", 11,
          "BITREDUCE RATEREDUCE MIX LEVEL PAN BYPASSMODE BYPASS END MIXCTRL LEVELCTRL PANCTRL" },
        { "VOLUME", 9,
          "LEVEL BAL TAPER BYPASS PANL PANR END=7 LEVELCTRL BALCTRL" },
        { "MULTICOMP", 3,
          "GAIN1=10000 GAIN2 GAIN3" },
        { "COMP", 1,
          "GAIN=10003" },
        { "GATE", 1,
          "GAIN=10004" },
    };

    constexpr bool isSeparator (char c) noexcept   { return c == ' ' || c == ','; }

    constexpr std::size_t length (const char* text) noexcept
    {
        std::size_t n = 0;
        while (text[n] != 0)
            ++n;
        return n;
    }

    // visit (family, word, wordLength, number) for every row of one family, in order.
    template <typename Visitor>
    constexpr void forEachRowOf (const Family& family, Visitor&& visit)
    {
        int next = 0;
        bool afterEnd = false;

        for (const char* p = family.words; *p != 0;)
        {
            if (isSeparator (*p))
            {
                ++p;
                continue;
            }

            const char* word = p;
            while (*p != 0 && ! isSeparator (*p) && *p != '=')
                ++p;
            const auto wordLength = (std::size_t) (p - word);

            int number = afterEnd ? 200 : next;
            if (*p == '=')
            {
                number = 0;
                for (++p; *p >= '0' && *p <= '9'; ++p)
                    number = number * 10 + (*p - '0');
            }

            visit (family, word, wordLength, number);
            afterEnd = std::string_view (word, wordLength) == "END";
            next = number + 1;
        }
    }

    // The same for every row of the table, in table order.
    template <typename Visitor>
    constexpr void forEachRow (Visitor&& visit)
    {
        for (const auto& family : families)
            forEachRowOf (family, visit);
    }

    constexpr std::size_t symbolLength (const Family& family, std::size_t wordLength) noexcept
    {
        return length (family.prefix) + 1 + wordLength;
    }

    constexpr std::size_t countRows() noexcept
    {
        std::size_t rows = 0;
        forEachRow ([&rows] (const Family&, const char*, std::size_t, int) { ++rows; });
        return rows;
    }

    constexpr bool familiesHaveTheirRows() noexcept
    {
        for (const auto& family : families)
        {
            int rows = 0;
            forEachRowOf (family, [&rows] (const Family&, const char*, std::size_t, int) { ++rows; });
            if (rows != family.rows)
                return false;
        }
        return true;
    }

    constexpr std::size_t textSize() noexcept
    {
        std::size_t size = 0;
        forEachRow ([&size] (const Family& f, const char*, std::size_t wordLength, int)
                    { size += symbolLength (f, wordLength) + 1; });
        return size;
    }

    template <std::size_t size>
    struct SymbolText
    {
        char chars[size] {};
    };

    // Every symbol, zero-terminated, one after the other.
    constexpr SymbolText<textSize()> makeText() noexcept
    {
        SymbolText<textSize()> text {};
        std::size_t at = 0;
        forEachRow ([&text, &at] (const Family& f, const char* word, std::size_t wordLength, int)
        {
            for (const char* p = f.prefix; *p != 0; ++p)
                text.chars[at++] = *p;
            text.chars[at++] = '_';
            for (std::size_t i = 0; i < wordLength; ++i)
                text.chars[at++] = word[i];
            text.chars[at++] = 0;
        });
        return text;
    }

    inline constexpr auto symbolText = makeText();

    constexpr std::array<ParameterSymbol, countRows()> makeTable() noexcept
    {
        std::array<ParameterSymbol, countRows()> table {};
        std::size_t at = 0, row = 0;
        forEachRow ([&table, &at, &row] (const Family& f, const char*, std::size_t wordLength, int number)
        {
            table[row++] = { symbolText.chars + at, number };
            at += symbolLength (f, wordLength) + 1;
        });
        return table;
    }

    static_assert (familiesHaveTheirRows(), "a family's word list does not match its row count");
}

inline constexpr auto parameterSymbolTable = parameter_symbols_detail::makeTable();
static_assert (parameterSymbolTable.size() == 1205);

// The number of the first row whose symbol equals the text exactly (case included); -1 for none.
constexpr int findParameterSymbol (std::string_view symbol) noexcept
{
    for (const auto& row : parameterSymbolTable)
        if (std::string_view (row.symbol) == symbol)
            return row.number;
    return -1;
}

// For UTF-8 texts (a juce::String's toRawUTF8()); a null text is no symbol.
constexpr int findParameterSymbol (const char* symbol) noexcept
{
    return symbol != nullptr ? findParameterSymbol (std::string_view (symbol)) : -1;
}

// For any string class with toRawUTF8() (juce::String), without making this header need JUCE.
template <typename StringType, typename = decltype (std::declval<const StringType&>().toRawUTF8())>
int findParameterSymbol (const StringType& symbol) noexcept
{
    return findParameterSymbol (symbol.toRawUTF8());
}
