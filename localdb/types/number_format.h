// Number format models: TO_CHAR(n, model) and TO_NUMBER(text, model), beside the date format
// models of ora_date.h.
//
// Errors: a text that does not match the model -> ORA-01722; a bad model -> ORA-01481.
#pragma once

#include <string>
#include <string_view>

#include "localdb/common/ora_error.h"
#include "localdb/types/number_arith.h"
#include "localdb/types/ora_number.h"

namespace localdb {

// TO_CHAR(n, model) with the elements 9 0 . , D G $ B FM S MI PR EEEE X (and V): the result
// text, or '#' repeated when the value does not fit the model. ORA-01481 for a bad model.
bool formatNumber(const OraNumber& n, std::string_view model, std::string& out, OraError& err);
bool formatNumber(const Decimal& n, std::string_view model, std::string& out, OraError& err);

// TO_NUMBER(text, model): reads the text as laid out by the model (group separators,
// currency sign, S, MI, PR, X for hexadecimal). ORA-01722 when it does not match,
// ORA-01481 for a bad model.
bool parseNumberWithFormat(std::string_view text, std::string_view model, OraNumber& out, OraError& err);
bool parseNumberWithFormat(std::string_view text, std::string_view model, Decimal& out, OraError& err);

}  // namespace localdb
