#include "engine/panel/panel_font.h"

// Rendered at build time from the DejaVu fonts by tools/panelfontgen.
#include "panel_font_data.h"

const lcd_small_font& lcd_font_small() { return panel_small_font_data; }
const lcd_large_font& lcd_font_large() { return panel_large_font_data; }
