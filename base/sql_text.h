// SQL text built from values: string literals, quoted identifiers and filled templates.
//
// Every value that goes into SQL text passes through one of these, so that no value can end
// the literal or the identifier it stands in and change what the statement does: a single
// quote inside a literal and a double quote inside an identifier are doubled.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace ruko {

// `text` with every single quote doubled, to stand between the quotes of a literal.
std::string sqlLiteralBody(std::string_view text);
// `text` as a complete string literal: 'text', inner quotes doubled.
std::string sqlLiteral(std::string_view text);
// `name` as a double-quoted identifier: "name", inner double quotes doubled.
std::string sqlIdentifier(std::string_view name);
// A number's text as a server writes it in its session's decimal character (NLS_NUMERIC_CHARACTERS:
// "-1,5", "1,0E+40") as SQL writes numbers, with '.': the one character that is neither a digit,
// a sign nor an exponent's E is the decimal character.
std::string sqlNumber(std::string_view text);

// Replaces the n-th "%s" of `format` by the n-th value as a literal body (the template holds
// the quotes around each "%s"). Once the values run out the last one fills the remaining
// placeholders, so a template whose placeholders all stand for one name takes that name once.
// A "%" not followed by "s" stays as it is; with no values the template is returned unchanged.
std::string fillLiterals(std::string_view format, std::initializer_list<std::string_view> values);
// The same for a number of values known only at run time (a name list).
std::string fillLiterals(std::string_view format, std::span<const std::string_view> values);

}  // namespace ruko
