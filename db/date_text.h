// DATE values as text in the session's date format, formed in the client.
//
// The client forms the text itself for the format models the program offers (the sixteen of
// the date-format list), Oracle's default DD-MON-RR and the local database's default RR-MM-DD.
// Their elements print the same on every server: numbers only, and for MON the English month
// abbreviation, which the session confirms with a probe before it relies on it. Every other
// model is left to the server.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct OciDateParts;

namespace ruko::db {

// True when the client forms texts in `model` (letter case ignored).
bool isClientDateModel(std::string_view model);
// True when `model` spells the month (MON), whose text depends on the session's language.
bool dateModelHasMonthName(std::string_view model);
// The models the client forms, in the spelling of the date-format list.
std::span<const std::string_view> clientDateModels();

// A client model split into its elements once, for the formatting of many dates.
struct ClientDateModel {
    enum Kind : char { Literal, Year4, Year2, MonthName, Month, Day, Hour24, Minute, Second };
    struct Item {
        Kind kind = Literal;
        char literal = 0;         // Literal: the character
        bool lowerFirst = false;  // MonthName: letter case as the element is written
        bool lowerRest = false;
    };
    std::vector<Item> items;
};
ClientDateModel compileClientDateModel(std::string_view model);

// The text of `date` in `model`, which must be a client model; years 1 to 9999. Writes at most
// `size` bytes including the terminator.
void formatClientDate(const OciDateParts& date, const ClientDateModel& model, char* out, std::size_t size);
void formatClientDate(const OciDateParts& date, std::string_view model, char* out, std::size_t size);

// What a statement sent to the session does to its date format.
enum class DateFormatChange {
    None,     // nothing
    Set,      // ALTER SESSION SET NLS_DATE_FORMAT = 'model' and nothing else: `model` holds it
    Unknown,  // it may change the format in a way the client does not follow
};
DateFormatChange dateFormatChangeOf(std::string_view sql, std::string& model);

}  // namespace ruko::db
