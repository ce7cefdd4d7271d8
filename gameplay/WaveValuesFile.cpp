/*
 * Turns the text of the wave-tuning block into a WaveValues, or into all zeros when that fails. A
 * small scanner moves forward through the text, and the entry helpers use it to read one key, an
 * equals sign and a number. ParseWaveValues chains these in the fixed key order and gives up at
 * the first mismatch. ReadWaveValuesFile loads the file, runs the parser and reports a failure on
 * standard error, so its caller gets a usable value either way.
 */
#include "gameplay/WaveValuesFile.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "platform/Files.h"

namespace {

// Holds a view, so the text must outlive the scanner. A failed read does not restore the position,
// so parsing cannot go on after a false result.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool Word(std::string_view word) {
        SkipSpace();
        // Compares characters only, with no check for a word end: "spawnpercent" also matches the
        // start of "spawnpercentinc", and it is the equals sign expected next that rejects it. At
        // the end of the text substr gives a shorter view, which does not match.
        if (text_.substr(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    // [+-]digits, read wide.
    bool Integer(int64_t& value) {
        SkipSpace();
        const size_t from = at_;
        if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
            ++at_;
        }
        if (!SkipDigits()) {
            return false;
        }
        std::string_view number = text_.substr(from, at_ - from);
        if (number.front() == '+') {
            number.remove_prefix(1);  // from_chars takes no plus sign
        }
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // A number too large for 64 bits gives an error here and fails the whole parse.
        return error == std::errc() && end == number.data() + number.size();
    }

    // [+-]digits[.digits] or [+-].digits, then an optional exponent.
    bool Decimal(float& value) {
        SkipSpace();
        const size_t from = at_;
        if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
            ++at_;
        }
        bool digits = SkipDigits();
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            // SkipDigits must be called first: with the operands swapped, "1.5" would stop after
            // the point, because digits is already true and the call would be skipped.
            digits = SkipDigits() || digits;
        }
        if (!digits) {
            return false;
        }
        if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
            size_t mark = at_ + 1;
            if (mark < text_.size() && (text_[mark] == '+' || text_[mark] == '-')) {
                ++mark;
            }
            // The exponent is taken only if a digit follows, so "1.5e3" is read whole while "2e"
            // yields 2 and leaves the "e" for the next match to reject.
            if (mark < text_.size() && IsDigit(text_[mark])) {
                at_ = mark;
                SkipDigits();
            }
        }
        std::string_view number = text_.substr(from, at_ - from);
        if (number.front() == '+') {
            number.remove_prefix(1);
        }
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                                  value, std::chars_format::general);
        // A value outside the float range, such as 1e99, also ends in failure.
        return error == std::errc() && end == number.data() + number.size();
    }

private:
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void SkipSpace() {
        while (at_ < text_.size() && IsSpace(text_[at_])) {
            ++at_;
        }
    }
    bool SkipDigits() {
        const size_t from = at_;
        while (at_ < text_.size() && IsDigit(text_[at_])) {
            ++at_;
        }
        return at_ > from;
    }

    std::string_view text_;
    size_t at_ = 0;
};

template <typename Field>
bool IntegerEntry(Scanner& in, std::string_view key, Field& field) {
    int64_t wide = 0;
    if (!in.Word(key) || !in.Word("=") || !in.Integer(wide)) {
        return false;
    }
    // Narrowing keeps the low bits without a range check: 70000 read for a 16-bit field becomes
    // 4464.
    field = static_cast<Field>(wide);
    return true;
}

bool DecimalEntry(Scanner& in, std::string_view key, float& field) {
    return in.Word(key) && in.Word("=") && in.Decimal(field);
}

}  // namespace

std::optional<WaveValues> ParseWaveValues(std::string_view text) {
    Scanner in(text);
    WaveValues v;
    // The operands run left to right and stop at the first false, so their order here is the key
    // order the file must have. Text after the closing brace is not looked at.
    const bool ok = in.Word("waves") && in.Word("{") &&
                    IntegerEntry(in, "numToSpawn", v.numToSpawn) &&
                    DecimalEntry(in, "numspawninc", v.numspawninc) &&
                    DecimalEntry(in, "spawnpercent", v.spawnpercent) &&
                    DecimalEntry(in, "spawnpercentinc", v.spawnpercentinc) &&
                    IntegerEntry(in, "timestep", v.timestep) &&
                    DecimalEntry(in, "timestepdec", v.timestepdec) &&
                    IntegerEntry(in, "modpercent", v.modpercent) &&
                    IntegerEntry(in, "maxbig", v.maxbig) && IntegerEntry(in, "start", v.start) &&
                    IntegerEntry(in, "baseinc", v.baseinc) && in.Word("}");
    // Fields read before the mismatch are dropped with v, so no half-filled block gets out.
    if (!ok) {
        return std::nullopt;
    }
    return v;
}

WaveValues ReadWaveValuesFile() {
    std::string text;
    if (!platform::ReadContentFile(kWaveValuesFile, text)) {
        std::fprintf(stderr, "%s: missing; wave tuning values stay 0\n", kWaveValuesFile);
        return {};
    }
    std::optional<WaveValues> values = ParseWaveValues(text);
    if (!values) {
        std::fprintf(stderr, "%s: not a waves block; wave tuning values stay 0\n", kWaveValuesFile);
        return {};
    }
    return *values;
}
