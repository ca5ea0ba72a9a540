#pragma once

#include <QString>

namespace pw {

// The two forms a page set can take: the classic table of pictures, and the modern page.
enum class PageForm { Classic, Modern };

// How a page set is written, beyond what the window shows.
struct PageOptions {
    // ALT texts on the images and areas: the tabs' captions, escaped for HTML, and an empty one on
    // the frame pieces.
    bool altText = false;
    // A GIF beside every bitmap, with exactly its pixels, so the pages show at once.
    bool gif = false;
    // An existing page's own content, between its two marked comments, is carried into the new page.
    bool keepContent = false;
    PageForm form = PageForm::Classic;
    // The pages' language, a BCP 47 tag; empty: the user's locale's.
    QString language = {};
};

} // namespace pw
