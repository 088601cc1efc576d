#pragma once

// One block of a FONT element: the base font that supplies one Unicode page.
struct FontBlock {
    int page = 0;     // the code point's high byte
    int baseFont = 0; // index of the BFNT element
};
