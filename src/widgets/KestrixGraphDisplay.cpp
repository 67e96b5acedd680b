#include "widgets/KestrixGraphDisplay.h"
#include "widgets/KestrixGraph.h"

#include <cmath>

namespace
{
    // 1 at the bottom of the plot (the minimum), 0 at the top; values outside the range, a range
    // of no height and values that are not numbers stay inside the plot.
    float normalise (float v, float minimum, float maximum)
    {
        float u = (v - minimum) / (maximum - minimum);
        if (! (u >= 0.0f))
            u = 0.0f;
        if (u > 1.0f)
            u = 1.0f;
        return 1.0f - u;
    }

    int truncated (float v)
    {
        return (int) juce::jlimit (-1.0e6f, 1.0e6f, v);
    }
}

KestrixGraphDisplay::KestrixGraphDisplay (KestrixGraph& ownerGraph)
    : owner (ownerGraph)
{
    setInterceptsMouseClicks (false, false);
}

void KestrixGraphDisplay::setGraphDescriptor (GraphDescriptor* newDescriptor)
{
    if (newDescriptor == nullptr)
        return;
    descriptor = newDescriptor;
    descriptor->width = getWidth();
    descriptor->height = getHeight();
    repaint();
}

void KestrixGraphDisplay::resized()
{
    repaint();
}

KestrixGraphDisplay::Plot KestrixGraphDisplay::plot (const GraphDescriptor& d, bool envelopeForm)
{
    Plot p;
    const int x = d.x, y = d.y, w = d.width, h = d.height;

    // Below 3 pixels there is no column between the margins to draw in.
    if (w < 3 || h < 3)
        return p;
    p.drawn = true;

    p.middleLineY = (float) (y + h / 2 - 1);
    for (int i = 1; i <= d.verticalLines; ++i)
        p.gridLineX.push_back (truncated ((float) i / (float) (d.verticalLines + 1) * (float) (w - 2)) + x + 2);

    if (d.points != nullptr && d.pointCount > 0)
    {
        p.hasCurve = true;
        const float step = (float) d.pointCount / (float) (w - 2);
        const int margin = envelopeForm ? 0 : 2;
        p.start = envelopeForm ? juce::Point<int> (x + 2, y + h - 3)
                               : juce::Point<int> (x + 2, y + 2 + truncated (normalise (d.points[0], d.yMin, d.yMax) * (float) (h - 3)));

        // The envelope form runs to the last column, where (int) (i * step) can reach the count:
        // those columns show the last point again.
        for (int i = 1; i < w - margin; ++i)
        {
            const int index = juce::jmin (truncated ((float) i * step), d.pointCount - 1);
            p.pointIndex.push_back (index);
            p.curve.emplace_back (x + 2 + i, y + 1 + truncated (normalise (d.points[index], d.yMin, d.yMax) * ((float) h - 0.5f)));
        }
    }

    if (d.showMarker != 0)
    {
        p.hasMarker = true;
        const int mx = juce::jlimit (x + 2, x + w - 2, d.markerX + x + 1);
        const int my = juce::jlimit (y + 2, y + h - 3, y + 2 + truncated (normalise (d.markerY, d.yMin, d.yMax) * ((float) h - 2.5f)));
        const float lift = (float) (h - my) / (float) h * 4.0f;
        p.marker = { (float) mx, (float) my - 4.0f - lift, 8.0f, 8.0f };
    }

    p.markerLineX = d.markerLineX;
    return p;
}

void KestrixGraphDisplay::paint (juce::Graphics& g)
{
    if (descriptor == nullptr)
        return;

    const auto& d = *descriptor;
    const auto p = plot (d, isEnvelopeFormDescriptor (descriptor));
    if (! p.drawn)
        return;

    const float dash2[] = { 2.0f, 2.0f }, dash1[] = { 1.0f, 1.0f };
    const auto top = (float) d.y, bottom = (float) (d.y + d.height);

    g.setColour (owner.getGridColour());
    g.drawDashedLine ({ (float) d.x, p.middleLineY, (float) (d.x + d.width), p.middleLineY }, dash2, 2, 1.0f);
    for (auto gx : p.gridLineX)
        g.drawDashedLine ({ (float) gx, top, (float) gx, bottom }, dash2, 2, 1.0f);

    g.setColour (owner.getCurveColour());
    if (p.hasCurve)
    {
        penX = p.start.x;
        penY = p.start.y;
        for (auto point : p.curve)
        {
            g.drawLine ((float) penX, (float) penY, (float) point.x, (float) point.y, owner.getCurveThickness());
            penX = point.x;
            penY = point.y;
        }
    }

    if (p.hasMarker)
        g.drawEllipse (p.marker, 2.0f);

    if (p.markerLineX != 0)
    {
        g.setColour (owner.getGridColour());
        g.drawDashedLine ({ (float) p.markerLineX, top, (float) p.markerLineX, bottom }, dash1, 2, 1.0f);
    }
}
