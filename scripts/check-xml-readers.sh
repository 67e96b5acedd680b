#!/usr/bin/env bash
# Fails when the program reaches JUCE's XML parser anywhere but through src/config/XmlReader:
# that parser hangs or reads past its buffer on some texts, and XmlReader looks every text over
# before handing it on. What reads a file, a setting or a skin must go through XmlReader::parse
# (and build drawables with juce::Drawable::createFromSVG from the element it returns).
# Looks at the program's sources and the generators in tools/; tests parse their own fixed texts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# The entries into the parser: the document reader itself, its shorthands, the processor's state
# reader, and the drawable readers that parse image data or files themselves.
pattern='XmlDocument|parseXML|parseXMLIfTagMatches|getXmlFromBinary|Drawable::createFrom(ImageData|ImageFile|SVGFile)'

found="$(cd "$root" && grep -rnE --include='*.cpp' --include='*.h' "$pattern" src tools \
           | grep -vE '^src/config/XmlReader\.(cpp|h):' || true)"
if [ -n "$found" ]; then
  echo "JUCE's XML parser is reached outside src/config/XmlReader:" >&2
  echo "$found" >&2
  echo "Read the text through XmlReader::parse instead." >&2
  exit 1
fi
echo "XML readers: every text goes through XmlReader"
