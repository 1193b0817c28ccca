/*
 * Scans the text once from left to right, gathering plain characters in pending_ and handing the
 * inside of each complete pair of angle brackets to ApplyTag. An understood tag first flushes the
 * gathered characters into a run under the styles open so far, and only then changes the style
 * stack or adds a sprite. A refused tag changes nothing and joins the plain characters. The
 * helpers work on views into the caller's text; names are copied only when they are stored.
 */
#include "platform/ui/RichText.h"

#include <optional>

namespace platform {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Folds ASCII letters only; other bytes, such as those of UTF-8 sequences, pass unchanged whatever
// the locale.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(s[i]) != Lower(prefix[i])) return false;
    }
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// A whole attribute value: quoted with matching quotes, or bare without quotes. Empty values are refused.
std::optional<std::string_view> Unquote(std::string_view v) {
    v = Trim(v);
    if (v.empty()) return std::nullopt;
    if (IsQuote(v.front())) {
        // A lone quote is its own front and back, so the length is tested before the two count as
        // a pair.
        if (v.size() < 2 || v.back() != v.front()) return std::nullopt;
        v = v.substr(1, v.size() - 2);
    }
    if (v.empty()) return std::nullopt;
    for (char c : v) {
        if (IsQuote(c)) return std::nullopt;
    }
    return v;
}

// The value of the attribute `key` in a list of key=value pairs (values quoted or bare); none when the list
// is malformed or lacks the key.
std::optional<std::string_view> FindAttribute(std::string_view s, std::string_view key) {
    std::optional<std::string_view> found;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (true) {
        while (i < n && IsSpace(s[i])) ++i;
        // The only successful exit: the whole list has to parse, so a malformed pair after the
        // wanted one still refuses the tag. With a repeated key the last value wins: name=a name=b
        // gives b.
        if (i == n) return found;
        const std::size_t keyStart = i;
        while (i < n && s[i] != '=' && !IsSpace(s[i])) ++i;
        const std::string_view name = s.substr(keyStart, i - keyStart);
        while (i < n && IsSpace(s[i])) ++i;
        if (name.empty() || i == n || s[i] != '=') return std::nullopt;
        ++i;
        while (i < n && IsSpace(s[i])) ++i;
        std::string_view value;
        if (i < n && IsQuote(s[i])) {
            const std::size_t end = s.find(s[i], i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            value = s.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            // A bare value ends at a quote, so for name=a"b" the value is a, and the next round
            // refuses the leftover "b" because no equals sign follows it.
            const std::size_t valueStart = i;
            while (i < n && !IsSpace(s[i]) && !IsQuote(s[i])) ++i;
            value = s.substr(valueStart, i - valueStart);
        }
        if (value.empty()) return std::nullopt;
        if (EqualsNoCase(name, key)) found = value;
    }
}

class Parser {
public:
    std::vector<TextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] != '<') {
                pending_ += text[i++];
                continue;
            }
            const std::size_t close = text.find('>', i + 1);
            const std::size_t nextOpen = text.find('<', i + 1);
            // In "1 < 2 <style=X>" the second '<' comes before the first '>', so the first is kept
            // as a character and scanning resumes right after it.
            if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
                pending_ += text[i++];  // a lone '<': the tag, if any, starts later
                continue;
            }
            if (!ApplyTag(text.substr(i + 1, close - i - 1))) pending_.append(text.substr(i, close - i + 1));
            i = close + 1;
        }
        Flush();
        return std::move(runs_);
    }

private:
    bool ApplyTag(std::string_view body) {
        if (EqualsNoCase(Trim(body), "/style")) {
            if (styles_.empty()) return false;
            // Flushed before the pop, since the gathered characters still belong to the style
            // being closed.
            Flush();
            styles_.pop_back();
            return true;
        }
        if (StartsWithNoCase(body, "style=")) {
            std::optional<std::string_view> name = Unquote(body.substr(6));
            if (!name) return false;
            Flush();
            styles_.emplace_back(*name);
            return true;
        }
        // The whitespace check keeps longer names such as "sprites" from matching; the size check
        // must precede reading body[6].
        if (StartsWithNoCase(body, "sprite") && body.size() > 6 && IsSpace(body[6])) {
            std::optional<std::string_view> name = FindAttribute(body.substr(6), "name");
            if (!name) return false;
            Flush();
            TextRun run;
            run.kind = TextRun::Kind::Sprite;
            run.sprite = std::string(*name);
            run.styles = styles_;
            runs_.push_back(std::move(run));
            return true;
        }
        return false;
    }

    void Flush() {
        if (pending_.empty()) return;
        // Joins text split by a tag pair with nothing inside: a<style=X></style>b yields the
        // single run "ab". A sprite in between keeps the two apart.
        if (!runs_.empty() && runs_.back().kind == TextRun::Kind::Text && runs_.back().styles == styles_) {
            runs_.back().text += pending_;
        } else {
            TextRun run;
            run.text = std::move(pending_);
            run.styles = styles_;
            runs_.push_back(std::move(run));
        }
        // A moved-from string has unspecified contents, so it is emptied explicitly before
        // gathering resumes.
        pending_.clear();
    }

    std::vector<TextRun> runs_;
    std::vector<std::string> styles_;
    std::string pending_;
};

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text) {
    return Parser().Run(text);
}

std::string RichText::PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& run : runs) {
        if (run.kind == TextRun::Kind::Text) out += run.text;
    }
    return out;
}

}  // namespace platform
