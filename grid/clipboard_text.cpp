// The grid's clipboard text: see the header.
#include "grid/clipboard_text.h"

namespace grid {

std::string copyText(const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    for (const std::vector<std::string>& row : rows) {
        if (!text.empty()) text += "\r\n";
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) text += '\t';
            text += row[i];
        }
    }
    return text;
}

std::vector<PasteStep> pasteSteps(std::string_view input, int dataColumns) {
    std::string text;
    text.reserve(input.size());
    for (const char c : input)
        if (c != '\r') text += c;
    if (dataColumns < 1) dataColumns = 1;

    std::vector<PasteStep> steps;
    std::size_t at = 0;
    int row = 0;
    int column = 1;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\t\n", at);
        if (end == std::string::npos) end = text.size();
        steps.push_back({row, column, text.substr(at, end - at)});
        at = end;
        if (at >= text.size()) break;
        // A tab moves right only while a data column is left; otherwise it acts like a line end.
        // With 2 data columns, "a\tb\tc" gives a at row 0 column 1, b at row 0 column 2 and c at
        // row 1 column 1.
        if (text[at] == '\t' && column < dataColumns) {
            ++column;
        } else {
            column = 1;
            ++row;
        }
        // Steps over the separator. If it was the last character the loop ends here, so "a\n"
        // gives a single step.
        ++at;
    }
    return steps;
}

}  // namespace grid
