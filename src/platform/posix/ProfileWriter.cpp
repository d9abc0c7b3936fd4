#include "platform/posix/ProfileWriter.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/IniText.h"
#include "platform/posix/PathCase.h"

namespace rbr::platform::posix {
namespace {

using initext::kUtf8Bom;
using initext::lowered;
using initext::trim;

struct Line {
    std::string text;
    std::string_view ending;  // "\r\n", "\n", "\r", or empty for a last line without one
};

// Where a key line sits: in the part of the section new keys go behind, or in its tail of blank
// lines and comments after the last key.
struct KeyPlace {
    bool inTail;
    size_t index;
    std::string name;  // as spelled in the file, trimmed
};

struct Section {
    std::vector<Line> head;  // the header (if any) and every line up to the last key that is no comment
    std::vector<Line> tail;
    std::unordered_map<std::string, KeyPlace> keys;  // lower-case name -> first line with it
    bool deleted = false;

    Line& line(const KeyPlace& place) { return place.inTail ? tail[place.index] : head[place.index]; }
};

// Same reading of lines, sections and keys as the reader's: a header is "[...]" after trimming,
// every other line that is not blank is a key line (with or without '=').
class Document {
public:
    explicit Document(std::string_view bytes) {
        if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
            bom_ = true;
            bytes.remove_prefix(kUtf8Bom.size());
        }
        std::vector<Line> lines;
        while (!bytes.empty()) {
            const size_t end = bytes.find_first_of("\r\n");
            if (end == std::string_view::npos) {
                lines.push_back({std::string(bytes), {}});
                break;
            }
            const size_t width = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
            const std::string_view ending = width == 2 ? "\r\n" : bytes[end] == '\r' ? "\r" : "\n";
            if (newline_.empty()) newline_ = ending;
            lines.push_back({std::string(bytes.substr(0, end)), ending});
            bytes.remove_prefix(end + width);
        }
        if (newline_.empty()) newline_ = "\n";
        split(lines);
    }

    void apply(const ProfileEdit& edit) {
        Section* section = find(edit.section);
        if (!edit.key) {
            if (section) remove(*section);
            return;
        }
        const std::string wanted(trim(edit.key));
        KeyPlace* place = nullptr;
        if (section) {
            auto it = section->keys.find(lowered(wanted));
            if (it != section->keys.end()) place = &it->second;
        }
        if (!edit.text) {
            if (!place) return;
            auto& lines = place->inTail ? section->tail : section->head;
            lines.erase(lines.begin() + std::ptrdiff_t(place->index));
            reindex(*section);
            return;
        }
        if (place) {
            section->line(*place).text = place->name + "=" + edit.text;
            return;
        }
        if (!section) {
            sections_.emplace_back();
            section = &sections_.back();
            section->head.push_back({"[" + std::string(trim(edit.section)) + "]", newline_});
            byName_.emplace(lowered(trim(edit.section)), sections_.size() - 1);
        }
        section->head.push_back({wanted + "=" + edit.text, newline_});
        section->keys.emplace(lowered(wanted), KeyPlace{false, section->head.size() - 1, wanted});
    }

    std::string text() const {
        const Line* last = nullptr;
        for (const Section& s : sections_) {
            if (s.deleted) continue;
            if (!s.tail.empty()) last = &s.tail.back();
            else if (!s.head.empty()) last = &s.head.back();
        }
        std::string out;
        if (bom_) out += kUtf8Bom;
        auto put = [&](const Line& l) {
            out += l.text;
            // A line that had no ending of its own gets one once something follows it.
            out += l.ending.empty() && &l != last ? newline_ : l.ending;
        };
        for (const Section& s : sections_) {
            if (s.deleted) continue;
            for (const Line& l : s.head) put(l);
            for (const Line& l : s.tail) put(l);
        }
        return out;
    }

private:
    static bool isHeader(std::string_view text, std::string& name) {
        if (text.empty() || text.front() != '[') return false;
        const size_t close = text.rfind(']');
        if (close == std::string_view::npos || close == 0) return false;
        name = std::string(trim(text.substr(1, close - 1)));
        return true;
    }

    void split(std::vector<Line>& lines) {
        sections_.emplace_back();  // the lines before the first header
        byName_.emplace("", 0);
        std::vector<Line> body;
        for (Line& l : lines) {
            std::string name;
            if (isHeader(trim(l.text), name)) {
                finish(sections_.back(), body);
                sections_.emplace_back();
                sections_.back().head.push_back(std::move(l));
                byName_.emplace(lowered(name), sections_.size() - 1);
                continue;
            }
            body.push_back(std::move(l));
        }
        finish(sections_.back(), body);
    }

    // Splits a section's lines behind its header into head and tail at the last key that is no comment.
    static void finish(Section& section, std::vector<Line>& body) {
        size_t at = 0;
        for (size_t i = 0; i < body.size(); ++i) {
            const std::string_view t = trim(body[i].text);
            if (t.empty()) continue;
            const std::string_view name = trim(t.substr(0, t.find('=')));
            if (name.empty() || name.front() != ';') at = i + 1;
        }
        for (size_t i = 0; i < body.size(); ++i) (i < at ? section.head : section.tail).push_back(std::move(body[i]));
        body.clear();
        reindex(section);
    }

    static void reindex(Section& section) {
        section.keys.clear();
        const size_t first = section.head.empty() || !isHeaderLine(section.head.front()) ? 0 : 1;
        auto index = [&](std::vector<Line>& lines, bool inTail, size_t from) {
            for (size_t i = from; i < lines.size(); ++i) {
                const std::string_view t = trim(lines[i].text);
                if (t.empty()) continue;
                const std::string name(trim(t.substr(0, t.find('='))));
                section.keys.emplace(lowered(name), KeyPlace{inTail, i, name});
            }
        };
        index(section.head, false, first);
        index(section.tail, true, 0);
    }

    static bool isHeaderLine(const Line& l) {
        std::string name;
        return isHeader(trim(l.text), name);
    }

    Section* find(const char* name) {
        auto it = byName_.find(lowered(trim(name ? name : "")));
        if (it == byName_.end() || sections_[it->second].deleted) return nullptr;
        return &sections_[it->second];
    }

    void remove(Section& section) {
        section.deleted = true;
        section.head.clear();
        section.tail.clear();
    }

    bool bom_ = false;
    std::string_view newline_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> byName_;  // lower-case name -> first section with it
};

}  // namespace

std::string editProfileText(const std::string& bytes, const std::vector<ProfileEdit>& edits) {
    Document document(bytes);
    for (const ProfileEdit& edit : edits) document.apply(edit);
    return document.text();
}

}  // namespace rbr::platform::posix
