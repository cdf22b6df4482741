// Filling the program's fixed SQL templates with names from the catalog or the user.
//
// Each "%s" of a template stands inside a string literal; the value put there has every single
// quote doubled, so no value can end the literal and change what the statement does.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace browser {

// Replaces the n-th "%s" of `format` by the n-th value, quotes doubled. Once the values run
// out the last one fills the remaining placeholders, so a template whose placeholders all
// stand for one name (the owner queries) takes that name once.
std::string fillLiterals(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace browser
