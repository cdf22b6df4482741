// The line source and the field readers: see the header.
#include "csv/csv_reader.h"

namespace csv {

namespace {

// The extent of the field that starts at `start`; `more` (may be null) joins the next line to
// `record` and returns false at the end of the file.
template <typename More>
std::size_t fieldEnd(std::string& record, std::size_t start, char separator, std::optional<char> delimiter,
                     More&& more) {
    // In a,"b,c",d with start 2, the delimiter at 2 finds its partner at 6, the scan resumes at 7
    // and stops at that separator. Without a further separator the result is record.size().
    std::size_t q = start;
    while (q < record.size() && record[q] != separator) {
        if (delimiter && record[q] == *delimiter) {
            std::size_t closing = record.find(*delimiter, q + 1);
            while (closing == std::string::npos && more()) closing = record.find(*delimiter, q + 1);
            // A delimiter that never closes counts as an ordinary character, and the scan goes on
            // to the next separator.
            q = closing == std::string::npos ? q + 1 : closing + 1;
            continue;
        }
        ++q;
    }
    return q;
}

std::string fieldValue(std::string_view raw, std::optional<char> delimiter) {
    if (!delimiter || raw.empty()) return std::string(raw);
    const bool enclosed = raw.front() == *delimiter;
    if (enclosed) raw.remove_prefix(1);
    if (!raw.empty() && raw.back() == *delimiter) raw.remove_suffix(1);
    if (!enclosed) return std::string(raw);
    std::string value;
    value.reserve(raw.size());
    // A doubled delimiter is copied once and its second half skipped: "a""b" yields a"b.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        value += raw[i];
        if (raw[i] == *delimiter && i + 1 < raw.size() && raw[i + 1] == *delimiter) ++i;
    }
    return value;
}

}  // namespace

LineSource::LineSource(std::istream& in, Encoding encoding) : in_(in), encoding_(encoding) {}

bool LineSource::next(std::string& line) {
    if (failed_ || !std::getline(in_, raw_)) return false;
    ++lineNumber_;
    removed_.clear();
    // The end-of-file flag is set here only when the last line had no LF.
    const bool lf = !in_.eof();
    // CR LF reads as LF; then an LF is removed, then a CR.
    if (lf && !raw_.empty() && raw_.back() == '\r') raw_.pop_back();
    if (!raw_.empty() && raw_.back() == '\r') {
        raw_.pop_back();
        removed_ = "\r";
    }
    if (lf) removed_ += '\n';
    std::string_view text = raw_;
    // This has to come before the converter is created, because the mark can change the encoding;
    // that is why the converter is made on the first line and not in the constructor.
    if (lineNumber_ == 1 && text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
        encoding_ = Encoding::Utf8;
    }
    if (!converter_) converter_.emplace(encoding_, TextConverter::Direction::FromFile);
    line.clear();
    if (!converter_->convert(text, line)) {
        failed_ = true;
        return false;
    }
    return true;
}

std::vector<std::string> splitHeader(std::string_view line, const CsvFormat& format, std::size_t maxFields) {
    std::vector<std::string> headings;
    std::string record(line);
    std::size_t start = 0;
    while (headings.size() < maxFields && start <= record.size()) {
        const std::size_t end =
            fieldEnd(record, start, separatorChar(format), delimiterChar(format), [] { return false; });
        std::string heading =
            fieldValue(std::string_view(record).substr(start, end - start), delimiterChar(format));
        if (heading.empty()) break;
        headings.push_back(std::move(heading));
        start = end + 1;
    }
    return headings;
}

DataRecordReader::DataRecordReader(LineSource& lines, const CsvFormat& format)
    : lines_(lines), separator_(separatorChar(format)), delimiter_(delimiterChar(format)) {}

bool DataRecordReader::nextRecord() {
    if (!lines_.next(record_)) return false;
    recordLine_ = lines_.lineNumber();
    start_ = 0;
    return true;
}

std::string DataRecordReader::nextField() {
    // After the last field start_ is one past the size. The record "a," therefore still gives an
    // empty second field (start_ 2, size 2) before this applies.
    if (start_ > record_.size()) return {};
    const auto more = [this] {
        // Copied because the next call of next() overwrites removed(). An empty joint means the
        // last line had no line end, so nothing follows it.
        const std::string joint = lines_.removed();
        if (joint.empty() || !lines_.next(more_)) return false;
        record_ += joint;
        record_ += more_;
        return true;
    };
    const std::size_t end = fieldEnd(record_, start_, separator_, delimiter_, more);
    std::string value = fieldValue(std::string_view(record_).substr(start_, end - start_), delimiter_);
    start_ = end + 1;
    return value;
}

}  // namespace csv
