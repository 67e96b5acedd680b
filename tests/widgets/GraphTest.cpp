#include "document/KestrixFilter.h"
#include "engine/gen2/controllers_gen2.h"
#include "widgets/EnvelopeGraphPoints.h"
#include "widgets/GraphDescriptor.h"
#include "widgets/KestrixGraph.h"
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
    using Plot = KestrixGraphDisplay::Plot;

    // An EQ-like record over a table the test owns.
    GraphDescriptor eqRecord (std::vector<float>& table, int width, int height)
    {
        GraphDescriptor d;
        d.width = width;
        d.height = height;
        d.points = table.data();
        d.pointCount = (int) table.size();
        d.yMin = -15.0f;
        d.yMax = 15.0f;
        d.verticalLines = 2;
        return d;
    }

    bool allFinite (const float* p, int n)
    {
        for (int i = 0; i < n; ++i)
            if (! std::isfinite (p[i]))
                return false;
        return true;
    }
}

TEST (GraphDescriptors, TableOfEveryKind)
{
    struct Row { const char* what; GraphDescriptor* d; int w, h; float lo, hi; int count, lines, marker; };
    const Row rows[] = {
        { "controllers 2", getControllersGraphDescriptor(), 180, 120, 0, 1, 100, 1, 0 },
        { "controllers 1", &controllersGraphDescriptor1, 180, 120, 0, 1, 100, 1, 0 },
        { "peq 2", getPeqGraphDescriptor(), 170, 120, -15, 15, 64, 2, 0 },
        { "filter 2/1", getFilterGraphDescriptor (1), 180, 120, -15, 15, 64, 2, 0 },
        { "filter 2/2", getFilterGraphDescriptor (2), 180, 120, -15, 15, 64, 2, 0 },
        { "filter 2/3", getFilterGraphDescriptor (3), 180, 120, -15, 15, 64, 2, 0 },
        { "filter 2/4", getFilterGraphDescriptor (4), 180, 120, -15, 15, 64, 2, 0 },
        { "delay eq 2", getDelayEqGraphDescriptor(), 170, 120, -15, 15, 64, 2, 0 },
        { "reverb eq 2", getReverbEqGraphDescriptor(), 170, 120, -15, 15, 64, 2, 0 },
        { "filter 1/131", &filterGraphDescriptors1[0], 180, 120, -15, 15, 64, 2, 0 },
        { "filter 1/132", &filterGraphDescriptors1[1], 180, 120, -15, 15, 64, 2, 0 },
        { "filter 1/164", &filterGraphDescriptors1[2], 180, 120, -15, 15, 64, 2, 0 },
        { "filter 1/165", &filterGraphDescriptors1[3], 180, 120, -15, 15, 64, 2, 0 },
        { "peq 1", &peqGraphDescriptor1, 170, 120, -15, 15, 64, 2, 0 },
        { "modifier 1", &modifierGraphDescriptor1, 150, 150, 0, 1, 50, 1, 1 },
        { "modifier 2", &modifierGraphDescriptor2, 159, 150, 0, 1, 70, 1, 1 },
    };

    std::set<const GraphDescriptor*> records;
    std::set<const float*> tables;
    for (const auto& r : rows)
    {
        ASSERT_NE (r.d, nullptr) << r.what;
        records.insert (r.d);
        tables.insert (r.d->points);
        EXPECT_EQ (r.d->x, 0) << r.what;
        EXPECT_EQ (r.d->y, 0) << r.what;
        EXPECT_EQ (r.d->width, r.w) << r.what;
        EXPECT_EQ (r.d->height, r.h) << r.what;
        EXPECT_EQ (r.d->yMin, r.lo) << r.what;
        EXPECT_EQ (r.d->yMax, r.hi) << r.what;
        EXPECT_EQ (r.d->pointCount, r.count) << r.what;
        EXPECT_EQ (r.d->verticalLines, r.lines) << r.what;
        EXPECT_EQ (r.d->showMarker, r.marker) << r.what;
        EXPECT_EQ (r.d->markerLineX, 0) << r.what;
        EXPECT_EQ (isEnvelopeFormDescriptor (r.d), r.d == &controllersGraphDescriptor1) << r.what;
    }
    // Sixteen records, each with a table of its own.
    EXPECT_EQ (records.size(), 16u);
    EXPECT_EQ (tables.size(), 16u);

    EXPECT_EQ (getFilterGraphDescriptor (0), nullptr);
    EXPECT_EQ (getFilterGraphDescriptor (5), nullptr);
    EXPECT_EQ (getFilterGraphDescriptor (-1), nullptr);
}

TEST (GraphPlot, EqCurveOverA170PixelPlot)
{
    std::vector<float> table (64, 0.0f);
    table[10] = 40.0f;    // above the maximum
    table[20] = -40.0f;   // below the minimum
    const auto d = eqRecord (table, 170, 120);
    const auto p = KestrixGraphDisplay::plot (d, false);

    ASSERT_TRUE (p.drawn);
    ASSERT_TRUE (p.hasCurve);
    EXPECT_EQ (p.middleLineY, 59.0f);
    EXPECT_EQ (p.gridLineX, (std::vector<int> { 58, 114 }));   // (int) (1/3 * 168) + 2, (int) (2/3 * 168) + 2

    // 0 dB sits one row below the middle line.
    EXPECT_EQ (p.start, juce::Point<int> (2, 2 + (int) (0.5f * 117)));
    ASSERT_EQ (p.curve.size(), 167u);
    EXPECT_EQ (p.curve.front().x, 3);
    EXPECT_EQ (p.curve.back().x, 169);
    EXPECT_EQ (p.curve.front().y, 60);
    EXPECT_EQ (p.pointIndex.front(), 0);
    EXPECT_EQ (p.pointIndex.back(), 63);

    // Every point of the table is shown, in order, and the clamped ones stay inside the plot.
    std::set<int> shown (p.pointIndex.begin(), p.pointIndex.end());
    EXPECT_EQ (shown.size(), 64u);
    for (size_t i = 0; i < p.curve.size(); ++i)
    {
        if (p.pointIndex[i] == 10)
            EXPECT_EQ (p.curve[i].y, 1);
        else if (p.pointIndex[i] == 20)
            EXPECT_EQ (p.curve[i].y, 120);
        else
            EXPECT_EQ (p.curve[i].y, 60);
    }
    EXPECT_FALSE (p.hasMarker);
}

TEST (GraphPlot, EnvelopeFormRunsTheFullWidthWithinItsTable)
{
    std::vector<float> table (100);
    for (int i = 0; i < 100; ++i)
        table[(size_t) i] = (float) i / 99.0f;
    GraphDescriptor d;
    d.width = 180;
    d.height = 120;
    d.points = table.data();
    d.pointCount = 100;

    const auto p = KestrixGraphDisplay::plot (d, true);
    EXPECT_EQ (p.start, juce::Point<int> (2, 117));
    ASSERT_EQ (p.curve.size(), 179u);
    EXPECT_EQ (p.curve.back().x, 181);
    EXPECT_EQ (p.pointIndex.back(), 99);
    for (auto index : p.pointIndex)
        ASSERT_LT (index, 100);

    // The plain form stops two columns earlier.
    EXPECT_EQ (KestrixGraphDisplay::plot (d, false).curve.back().x, 179);
}

TEST (GraphPlot, MarkerAndDegenerateRecords)
{
    std::vector<float> table (50, 0.5f);
    GraphDescriptor d;
    d.width = 150;
    d.height = 150;
    d.points = table.data();
    d.pointCount = 50;
    d.showMarker = 1;
    d.markerLineX = 40;

    struct Case { int markerX; float markerY; float x, y; };
    const Case cases[] = {
        { 500, 0.5f, 148.0f, 2.0f + 73.0f - 4.0f - (150.0f - 75.0f) / 150.0f * 4.0f },   // right limit x + w - 2
        { -50, 2.0f, 2.0f, 2.0f - 4.0f - 148.0f / 150.0f * 4.0f },                       // top limit y + 2
        { 9, -1.0f, 10.0f, 147.0f - 4.0f - 3.0f / 150.0f * 4.0f },                       // bottom limit y + h - 3
    };
    for (const auto& c : cases)
    {
        d.markerX = c.markerX;
        d.markerY = c.markerY;
        const auto p = KestrixGraphDisplay::plot (d, false);
        ASSERT_TRUE (p.hasMarker);
        EXPECT_EQ (p.marker.getX(), c.x) << c.markerX;
        EXPECT_NEAR (p.marker.getY(), c.y, 1e-4) << c.markerX;
        EXPECT_EQ (p.marker.getWidth(), 8.0f);
        EXPECT_EQ (p.markerLineX, 40);
    }

    // Too narrow to have a column between the margins: nothing at all.
    for (int width : { 2, 1, 0, -5 })
    {
        d.width = width;
        EXPECT_FALSE (KestrixGraphDisplay::plot (d, false).drawn) << width;
        EXPECT_FALSE (KestrixGraphDisplay::plot (d, true).drawn) << width;
    }

    // A range of no height and points that are not numbers stay inside the plot.
    d.width = 150;
    d.yMin = d.yMax = 1.0f;
    table[3] = std::nanf ("");
    const auto p = KestrixGraphDisplay::plot (d, false);
    for (auto point : p.curve)
        EXPECT_TRUE (point.y >= 1 && point.y <= 150) << point.y;

    // No table: the grid only.
    d.points = nullptr;
    EXPECT_FALSE (KestrixGraphDisplay::plot (d, false).hasCurve);
}

TEST (Graph, DisplayTakesTheDescriptorAndSizesIt)
{
    KestrixGraph graph ({}, juce::Colour (0xffffcc33), 3.0f, juce::Colour (0xff808080), { 10, 20, 170, 120 });
    EXPECT_EQ (graph.getWidth(), 0);
    EXPECT_EQ (graph.getHeight(), 0);
    EXPECT_EQ (graph.getDisplay().getBounds(), juce::Rectangle<int> (10, 20, 170, 120));

    graph.setGraphDescriptor (nullptr);
    EXPECT_EQ (graph.getDisplay().getGraphDescriptor(), nullptr);

    std::vector<float> table (64, 0.0f);
    auto d = eqRecord (table, 1, 1);
    graph.setGraphDescriptor (&d);
    EXPECT_EQ (graph.getDisplay().getGraphDescriptor(), &d);
    EXPECT_EQ (d.width, 170);
    EXPECT_EQ (d.height, 120);

    // The same record in a second display takes that display's size.
    KestrixGraph other ({}, juce::Colour (0xffffcc33), 3.0f, juce::Colour (0xff808080), { 0, 0, 90, 60 });
    other.setGraphDescriptor (&d);
    EXPECT_EQ (d.width, 90);
    EXPECT_EQ (d.height, 60);

    // Null is ignored by the display: it keeps drawing the last record.
    other.getDisplay().setGraphDescriptor (nullptr);
    EXPECT_EQ (other.getDisplay().getGraphDescriptor(), &d);
}

TEST (Graph, DrawsTheCurveAndSurvivesATwoPixelDisplay)
{
    std::vector<float> table (64, 0.0f);
    auto d = eqRecord (table, 0, 0);
    KestrixGraph graph ({}, juce::Colour (0xffff0000), 3.0f, juce::Colour (0xff0000ff), { 0, 0, 170, 120 });
    graph.setSize (170, 120);
    graph.setGraphDescriptor (&d);

    auto image = graph.createComponentSnapshot (graph.getLocalBounds(), true, 1.0f);
    // The flat 0 dB curve runs along row 60 in the curve colour.
    const auto onCurve = image.getPixelAt (85, 60);
    EXPECT_GT (onCurve.getRed(), 200);
    EXPECT_LT (onCurve.getBlue(), 60);
    EXPECT_EQ (image.getPixelAt (85, 100).getAlpha(), 0);

    graph.setDisplayBounds ({ 0, 0, 2, 120 });
    graph.setGraphDescriptor (&d);
    EXPECT_EQ (d.width, 2);
    image = graph.createComponentSnapshot (graph.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (1, 60).getAlpha(), 0);
}

TEST (EnvelopeGraph, SamplesTheEnvelopeVector)
{
    EnvelopeRecord e;
    e.attack = e.decay = e.sustainTime = e.release = 1.0f;
    e.sustainLevel = 0.5f;

    ASSERT_EQ (fillEnvelopeGraphPoints (e), 100);
    EXPECT_EQ (e.currentSegment, 3);
    const float* p = getControllersGraphDescriptor()->points;
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_NEAR (p[i], 0.02f + 0.04f * (float) i, 1e-5f) << i;
        EXPECT_NEAR (p[25 + i], 0.99f - 0.02f * (float) i, 1e-5f) << i;
        EXPECT_NEAR (p[50 + i], 0.5f, 1e-6f) << i;
        EXPECT_NEAR (p[75 + i], 0.49f - 0.02f * (float) i, 1e-5f) << i;
    }

    // The first generation's sampler steps by a hundredth of the total: the same curve.
    EnvelopeRecord e1 = e;
    e1.currentSegment = 0;
    ASSERT_EQ (fillEnvelopeGraphPoints2 (e1), 100);
    EXPECT_EQ (e1.currentSegment, 3);
    for (int i = 0; i < 100; ++i)
        EXPECT_NEAR (controllersGraphDescriptor1.points[i], p[i], 1e-5f) << i;

    // Sampled one after the other into the same table, the second envelope remains.
    EnvelopeRecord flat;
    flat.sustainTime = 1.0f;
    flat.sustainLevel = 0.25f;
    fillEnvelopeGraphPoints (flat);
    EXPECT_EQ (flat.currentSegment, 2);
    EXPECT_EQ (p[0], 0.25f);
    EXPECT_EQ (p[99], 0.25f);
}

TEST (EnvelopeGraph, ZeroLengthSegmentsAreSteps)
{
    struct Case { float a, d, s, l, r; float first, last; };
    const Case cases[] = {
        { 0, 0, 1, 0.5f, 0, 0.5f, 0.5f },       // straight to the sustain level, then down at once
        { 0, 1, 0, 0.5f, 1, 0.995f, 0.005f },   // no attack: the decay starts from the top
        { 1, 0, 0, 0.5f, 0, 0.005f, 0.995f },   // nothing but the attack
        { 0, 0, 0, 0.5f, 0, 1.0f, 1.0f },       // no time at all: every point at the start, the attack's end
    };
    for (const auto& c : cases)
    {
        EnvelopeRecord e;
        e.attack = c.a;
        e.decay = c.d;
        e.sustainTime = c.s;
        e.sustainLevel = c.l;
        e.release = c.r;
        EnvelopeRecord e1 = e;
        ASSERT_EQ (fillEnvelopeGraphPoints (e), 100);
        ASSERT_EQ (fillEnvelopeGraphPoints2 (e1), 100);
        const float* p = getControllersGraphDescriptor()->points;
        EXPECT_TRUE (allFinite (p, 100)) << c.a << c.d << c.s << c.r;
        EXPECT_TRUE (allFinite (controllersGraphDescriptor1.points, 100));
        EXPECT_NEAR (p[0], c.first, 1e-5f);
        EXPECT_NEAR (p[99], c.last, 1e-5f);
    }

    // A record with no points writes nothing.
    auto& d = *getControllersGraphDescriptor();
    const int kept = d.pointCount;
    d.pointCount = 0;
    EnvelopeRecord e;
    EXPECT_EQ (fillEnvelopeGraphPoints (e), 0);
    d.pointCount = kept;
}

TEST (EnvelopeGraph, EngineHookRedrawsTheControllersGraph)
{
    KestrixFilter document;   // sets both generations of the firmware model up
    KestrixGraph graph ({}, juce::Colour (0xffffcc33), 3.0f, juce::Colour (0xff808080), { 0, 0, 180, 120 });
    graph.setGraphDescriptor (getControllersGraphDescriptor());
    auto* d = getControllersGraphDescriptor();
    d->width = 1;   // the redraw hands the record to the display again, which writes its size back

    // Envelope 1 (parameters 20-27): a quick attack starts the curve near the top, a long one low.
    controllers2_set_param (nullptr, 22, 23, 0.001f);
    EXPECT_EQ (d->width, 180);
    const float quickAttack = d->points[0];
    controllers2_set_param (nullptr, 22, 23, 10.0f);
    EXPECT_LT (d->points[0], quickAttack);

    const auto& adsr = controllers2_sources().adsr[1];
    const float total = adsr.attack + adsr.decay + adsr.sustain_time + adsr.release;
    EXPECT_NEAR (d->points[0], total / 200.0f / adsr.attack, 1e-5f);

    // Sampling through the document's lock gives the same table.
    std::vector<float> before (d->points, d->points + 100);
    EXPECT_EQ (sampleControllersEnvelope (true, 1, document.getCallbackLock()), 100);
    EXPECT_EQ (std::vector<float> (d->points, d->points + 100), before);
    EXPECT_EQ (sampleControllersEnvelope (true, 2, document.getCallbackLock()), 0);
}
