#pragma once

namespace pw {

// How a page set is written, beyond what the window shows.
struct PageOptions {
    // ALT texts on the images and areas: the tabs' captions, escaped for HTML, and an empty one on
    // the frame pieces.
    bool altText = false;
    // A GIF beside every bitmap, with exactly its pixels, so the pages show at once.
    bool gif = false;
    // An existing page's own content, between its two marked comments, is carried into the new page.
    bool keepContent = false;
};

} // namespace pw
