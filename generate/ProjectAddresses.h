#pragma once

namespace pw::addresses {

// Where the tool can be obtained; named in the header of every page and in the help text.
// At most 36 characters, so that the page header's box of comments stays 49 characters wide.
inline constexpr char kWebAddress[] = "https://paneweaver.example.org";
inline constexpr char kContactAddress[] = "paneweaver@example.org";

static_assert(sizeof(kWebAddress) - 1 <= 36, "the web address must fit the page header");

} // namespace pw::addresses
