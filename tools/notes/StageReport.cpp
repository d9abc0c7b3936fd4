/*
 * Renders a StageTiming to a PNG with cairo. The picture is a white canvas of ReportLayout's size
 * with a grid and labels, then the speed line scaled to a rounded top speed. For each call it
 * draws a stroke from where the call was made to its note, a coloured bar at the note, and a
 * margin bar around the zero line. ReportLayout::xOf maps metres to pixels for every layer.
 * marginColour sorts calls into green, amber or red by the same thresholds the summary counts.
 * writeStageReport owns the surface and context from creation to destruction.
 */
#include "tools/notes/StageReport.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvane::tools {

namespace {

using L = ReportLayout;

void colour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void text(cairo_t* cr, double x, double y, const std::string& s, double size = 13) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// Maps seconds of margin to a y inside the margin band: 0 s at the middle (460), +4 s at marginTop
// (340), -4 s at marginBottom (580), clamped beyond; a margin of 2 s gives 460 - 0.5 * 120 = 400.
double marginY(double margin) {
    const double mid = (L::marginTop + L::marginBottom) / 2.0;
    const double clamped = std::clamp(margin, -L::marginRange, L::marginRange);
    return mid - clamped / L::marginRange * (L::marginBottom - L::marginTop) / 2.0;
}

void drawAxes(cairo_t* cr, const L& layout, float topSpeed) {
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 1);
    const float span = layout.end - layout.start;
    // Grid spacing follows the axis span: every 1000 m over 8000 m, every 500 m over 2000 m,
    // otherwise every 100 m. Lines start at the first multiple of the step at or after `start`.
    const float step = span > 8000 ? 1000.0f : span > 2000 ? 500.0f : 100.0f;
    for (float m = std::ceil(layout.start / step) * step; m <= layout.end; m += step) {
        // The half pixel centres a 1-pixel line on a pixel column so it is drawn one pixel wide.
        const double x = layout.xOf(m) + 0.5;
        cairo_move_to(cr, x, L::speedTop);
        cairo_line_to(cr, x, L::marginBottom);
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    for (float m = std::ceil(layout.start / step) * step; m <= layout.end; m += step)
        if (layout.xOf(m) + 50 < L::width) text(cr, layout.xOf(m) + 2, L::height - 6, std::to_string(int(m)) + " m", 11);
    text(cr, 4, L::speedTop + 12, std::to_string(int(topSpeed)) + " m/s", 11);
    text(cr, 4, L::speedBottom, "0 m/s", 11);
    text(cr, 4, (L::notesTop + L::notesBottom) / 2.0 + 4, "notes", 11);
    text(cr, 4, marginY(L::marginRange) + 10, "+4 s", 11);
    text(cr, 4, marginY(0) + 4, "0 s", 11);
    text(cr, 4, marginY(-L::marginRange), "-4 s", 11);
    cairo_move_to(cr, L::left, marginY(0) + 0.5);
    cairo_line_to(cr, L::width - L::right, marginY(0) + 0.5);
    cairo_stroke(cr);
}

void drawSpeed(cairo_t* cr, const L& layout, const SpeedProfile& speed, float topSpeed) {
    colour(cr, kSpeedLine);
    cairo_set_line_width(cr, 2);
    for (int x = L::left; x <= L::width - L::right; ++x) {
        // Each pixel column is mapped back to metres and the profile is sampled there; speeds
        // above topSpeed are capped at the top of the band.
        const float at = layout.start + (layout.end - layout.start) * float(x - L::left) / float(L::width - L::left - L::right);
        const double y = L::speedBottom - (L::speedBottom - L::speedTop) * std::min(speed.at(at), topSpeed) / topSpeed;
        if (x == L::left)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

void drawCalls(cairo_t* cr, const L& layout, const StageTiming& timing, double early) {
    cairo_set_line_width(cr, 1);
    for (const auto& call : timing.calls) {
        // From where the call is made to its note.
        cairo_set_source_rgba(cr, 0.4, 0.4, 0.4, 0.6);
        cairo_move_to(cr, layout.xOf(call.calledAt) + 0.5, L::callsY - 4);
        cairo_line_to(cr, layout.xOf(call.calledAt) + 0.5, L::callsY + 4);
        cairo_move_to(cr, layout.xOf(call.calledAt) + 0.5, L::callsY);
        cairo_line_to(cr, layout.xOf(call.note.location) + 0.5, L::callsY);
        cairo_stroke(cr);
    }
    // Late calls last, so that a late one is never hidden under an early neighbour.
    for (int pass = 0; pass < 3; ++pass) {
        for (const auto& call : timing.calls) {
            // A call the car never reaches is drawn with a margin of marginRange (4 s) and
            // coloured by that.
            const double margin = call.reached < 0 ? L::marginRange : call.margin();
            // Rank 0 is early enough, 1 is short and 2 is late; pass n draws only rank n.
            const int rank = margin < 0 ? 2 : margin < early ? 1 : 0;
            if (rank != pass) continue;
            colour(cr, marginColour(margin, early));
            const int x = layout.xOf(call.note.location);
            cairo_rectangle(cr, x - 1, L::notesTop, 3, L::notesBottom - L::notesTop);
            const double y0 = marginY(0), y1 = marginY(margin);
            // The bar is at least 1 px tall, so a margin of 0 still shows.
            cairo_rectangle(cr, x - 1, std::min(y0, y1), 3, std::max(1.0, std::fabs(y1 - y0)));
            cairo_fill(cr);
        }
    }
}

}  // namespace

int ReportLayout::xOf(float location) const {
    // A span of at least 1 m avoids dividing by zero on an empty stage. Start 0, end 1000 and
    // location 250 give f = 0.25 and x = 70 + round(377.5) = 448.
    const float span = std::max(1.0f, end - start);
    const float f = std::clamp((location - start) / span, 0.0f, 1.0f);
    return left + int(std::lround(f * float(width - left - right)));
}

// A margin of exactly `early` counts as early enough.
Rgb marginColour(double margin, double early) { return margin < 0 ? kLate : margin < early ? kShort : kEarly; }

bool writeStageReport(const std::string& out, const std::string& title, const StageTiming& timing,
                      const SpeedProfile& speed, double early, std::string& error) {
    const L layout{timing.start, timing.end};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, L::width, L::height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // The top speed is sampled at 401 points, starts from 10 so the scale is never 0, and is
    // rounded up to a multiple of 10: a maximum of 23.4 m/s gives 30.
    float topSpeed = 10;
    for (int x = 0; x <= 400; ++x) topSpeed = std::max(topSpeed, speed.at(timing.start + (timing.end - timing.start) * x / 400.0f));
    topSpeed = std::ceil(topSpeed / 10) * 10;
    drawAxes(cr, layout, topSpeed);
    drawSpeed(cr, layout, speed, topSpeed);
    drawCalls(cr, layout, timing, early);

    // Unreached calls are left out of these counts, though the total in the summary includes them.
    size_t late = 0, short_ = 0;
    for (const auto& c : timing.calls) {
        if (c.reached < 0) continue;
        late += c.margin() < 0;
        short_ += c.margin() >= 0 && c.margin() < early;
    }
    char summary[256];
    std::snprintf(summary, sizeof summary, "%zu calls: %zu late (red), %zu less than %.1f s early (amber), the rest in time (green)",
                  timing.calls.size(), late, short_, early);
    cairo_set_source_rgb(cr, 0, 0, 0);
    text(cr, L::left, 20, title, 15);
    text(cr, L::left, 40, summary, 12);

    // The context is released first; the surface keeps what was drawn and is written afterwards.
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    // One picture per run: the font caches of cairo and fontconfig go with it, not at exit.
    cairo_debug_reset_static_data();
    FcFini();
    // The status is checked only after clean-up, so the surface is freed on failure too.
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace korvane::tools
