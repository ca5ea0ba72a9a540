#pragma once

namespace pw {

// How a page set is written, beyond what the window shows.
struct PageOptions {
    // ALT texts on the images and areas: the tabs' captions, escaped for HTML, and an empty one on
    // the frame pieces.
    bool altText = false;
};

} // namespace pw
