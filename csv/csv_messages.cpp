// The CSV texts: see the header.
#include "csv/csv_messages.h"

namespace csv {

// Builds the Japanese messages for the end of an export or load by joining counts, line numbers
// and encoding names into fixed sentences, which the callers then display.
std::string exportDoneText(int rows, int unreadable) {
    std::string text = "ＣＳＶファイルの出力が終了しました（ " + std::to_string(rows) + " 件 ）";
    // The warning goes on a second line, and only when at least one value was counted.
    if (unreadable > 0)
        text += "\n区切り文字か改行を含む値が " + std::to_string(unreadable) +
                " 個あります。文字デリミタ無しでは読み込めません";
    return text;
}

std::string notWritableText(int line, Encoding encoding) {
    // The number is shown as given, so the caller passes it counted from 1.
    return std::to_string(line) + " 件目のデータに " + encodingName(encoding) + " で書けない文字があります";
}

std::string writeFailedText() { return "ＣＳＶファイルに書き込めませんでした"; }

std::string loadCommitQuestionText(int rows) {
    return std::to_string(rows) + " 件読み込みました。コミットしますか？";
}

std::string loadFailedText() { return "読み込みに失敗しました"; }

std::string loadDoneText(int rows) { return std::to_string(rows) + " 件読み込みました"; }

std::string loadFailedAfterText(int rows) { return std::to_string(rows) + " 件読み込んだ後、失敗しました"; }

std::string notReadableText(int line, Encoding encoding) {
    return "ＣＳＶファイルの " + std::to_string(line) + " 行目は " + encodingName(encoding) +
           " として読めません";
}

}  // namespace csv
