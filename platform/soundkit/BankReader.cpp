/*
 * Turns one bank document into a complete BankData, or fails and yields nothing. ReadBank caps and
 * parses the text, then a Reader walks the root's children once, in document order, and passes
 * each to the method for its element. Those methods validate before they store, and remember names
 * and ids so that later elements can refer to earlier ones. Order in the file therefore matters:
 * media come before the music and events that use them, music before the events that play it, and
 * state groups before their music. The first failure ends the walk.
 */
#include "platform/soundkit/BankReader.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>

namespace soundkit {
namespace {

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;

// Carries the first fault out of the nested readers.
struct Fault {
    std::string* error;
    bool Fail(const std::string& why) {
        // Only an empty string is written, so the first reason stands. The constant false lets a
        // reader record a fault and fail in one return statement.
        if (error != nullptr && error->empty()) {
            *error = why;
        }
        return false;
    }
};

// The digits must fill the whole string. For an unsigned type from_chars takes no sign, no leading
// space and no 0x prefix, so the prefix is stripped here, and "-1", " 5" and "5a" fail. On failure
// value is left alone.
bool ParseUnsigned(const char* text, std::uint64_t max, std::uint64_t& value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    std::string_view s(text);
    int base = 10;
    // The size test leaves a bare "0x" to the decimal path, which stops at the 'x' and fails.
    // "0x10" gives 16, while "010" gives 10, not octal.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size() || v > max) {
        return false;
    }
    value = v;
    return true;
}

// A missing attribute arrives as null and fails in ParseUnsigned. Zero is refused because it marks
// the default segment in MusicSegment.
bool ParseId(const XMLElement* e, const char* attribute, std::uint32_t& id) {
    std::uint64_t v = 0;
    if (!ParseUnsigned(e->Attribute(attribute), 0xFFFFFFFFu, v) || v == 0) {
        return false;
    }
    id = static_cast<std::uint32_t>(v);
    return true;
}

// lo and hi must not be negative, since both are compared as unsigned.
bool ParseInt(const XMLElement* e, const char* attribute, int lo, int hi, int& value) {
    std::uint64_t v = 0;
    if (!ParseUnsigned(e->Attribute(attribute), static_cast<std::uint64_t>(hi), v) ||
        v < static_cast<std::uint64_t>(lo)) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

// An optional volume in [0, 4]; 1 when absent.
bool ParseVolume(const XMLElement* e, float& volume) {
    const char* text = e->Attribute("volume");
    volume = 1.0f;
    if (text == nullptr) {
        return true;
    }
    float v = 0.0f;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), v);
    // from_chars also accepts "inf" and "nan". NaN would pass both range tests, as every ordered
    // comparison with it is false, so isfinite has to catch it. An empty string fails through ec.
    if (ec != std::errc() || *end != '\0' || !std::isfinite(v) || v < 0.0f || v > 4.0f) {
        return false;
    }
    volume = v;
    return true;
}

// Makes a misspelt optional attribute fail; otherwise a sound with volum="0.5" would quietly play
// at volume 1.
bool OnlyAttributes(const XMLElement* e, std::initializer_list<const char*> allowed) {
    for (const XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
        bool known = false;
        for (const char* name : allowed) {
            known = known || std::strcmp(a->Name(), name) == 0;
        }
        if (!known) {
            return false;
        }
    }
    return true;
}

bool NonEmpty(const char* text) {
    return text != nullptr && *text != '\0';
}

bool Is(const XMLElement* e, const char* name) {
    return std::strcmp(e->Name(), name) == 0;
}

// One Reader serves one bank: its maps and sets grow as elements are accepted and are not cleared.
// The maps share their objects with BankData, so a segment or action points at the same Media the
// bank lists.
class Reader {
public:
    // knownGroups is copied because this bank's own groups are added to it. loadMedia is kept by
    // reference and must outlive the Reader.
    Reader(const MediaLoader& loadMedia, const std::vector<StateGroupId>& knownGroups,
           std::string* error)
        : loadMedia_(loadMedia),
          knownGroups_(knownGroups.begin(), knownGroups.end()),
          fault_{error} {}

    bool Read(const XMLElement* root, BankData& out) {
        int format = 0;
        if (!Is(root, "SoundBank") || !OnlyAttributes(root, {"format", "name"}) ||
            !ParseInt(root, "format", 1, 1, format) || !NonEmpty(root->Attribute("name"))) {
            return fault_.Fail("not a format-1 SoundBank");
        }
        out.name = root->Attribute("name");
        for (const XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            bool ok = false;
            if (Is(e, "StateGroup")) {
                ok = ReadStateGroup(e, out);
            } else if (Is(e, "Media")) {
                ok = ReadMedia(e, out);
            } else if (Is(e, "Music")) {
                ok = ReadMusic(e, out);
            } else if (Is(e, "Event")) {
                ok = ReadEvent(e, out);
            } else {
                ok = fault_.Fail(std::string("unknown element ") + e->Name());
            }
            if (!ok) {
                return false;
            }
        }
        return true;
    }

private:
    bool ReadStateGroup(const XMLElement* e, BankData& out) {
        StateGroup group;
        // knownGroups_ holds the groups of earlier banks and those read so far here, so one lookup
        // catches a repeat in either. The count is tested before adding: the 64th group passes,
        // the 65th fails.
        if (out.stateGroups.size() >= kMaxStateGroups || !OnlyAttributes(e, {"id", "name"}) ||
            !ParseId(e, "id", group.id) || knownGroups_.count(group.id) != 0) {
            return fault_.Fail("bad or repeated StateGroup");
        }
        group.name = e->Attribute("name") ? e->Attribute("name") : "";
        for (const XMLElement* s = e->FirstChildElement(); s; s = s->NextSiblingElement()) {
            StateId state = 0;
            if (!Is(s, "State") || group.states.size() >= kMaxStates ||
                !OnlyAttributes(s, {"id", "name"}) || !ParseId(s, "id", state)) {
                return fault_.Fail("bad State in group " + group.name);
            }
            for (StateId known : group.states) {
                if (known == state) {
                    return fault_.Fail("repeated State in group " + group.name);
                }
            }
            group.states.push_back(state);
            group.stateNames.push_back(s->Attribute("name") ? s->Attribute("name") : "");
        }
        knownGroups_.insert(group.id);
        out.stateGroups.push_back(std::move(group));
        return true;
    }

    bool ReadMedia(const XMLElement* e, BankData& out) {
        const char* name = e->Attribute("name");
        const char* file = e->Attribute("file");
        // The order of tests matters: name and file are checked for null before they become a
        // std::string or string_view, and the file name is vetted before loadMedia_ sees it.
        if (out.media.size() >= kMaxBankMedia || !OnlyAttributes(e, {"name", "file"}) ||
            !NonEmpty(name) || media_.count(name) != 0 || file == nullptr ||
            !IsPlainMediaFileName(file)) {
            return fault_.Fail("bad or repeated Media");
        }
        auto media = std::make_shared<Media>();
        if (!loadMedia_(file, *media) || media->samples.empty()) {
            return fault_.Fail(std::string("media file did not load: ") + file);
        }
        media->name = name;
        media_[name] = media;
        out.media.push_back(std::move(media));
        return true;
    }

    bool ReadMusic(const XMLElement* e, BankData& out) {
        const char* name = e->Attribute("name");
        auto music = std::make_shared<Music>();
        if (out.music.size() >= kMaxBankMusic ||
            !OnlyAttributes(e, {"name", "tempo", "beatsPerBar", "stateGroup"}) || !NonEmpty(name) ||
            music_.count(name) != 0 || !ParseInt(e, "tempo", 1, 6000, music->tempo) ||
            !ParseInt(e, "beatsPerBar", 1, 64, music->beatsPerBar) ||
            !ParseId(e, "stateGroup", music->stateGroup) ||
            knownGroups_.count(music->stateGroup) == 0) {
            return fault_.Fail("bad or repeated Music");
        }
        music->name = name;
        for (const XMLElement* s = e->FirstChildElement(); s; s = s->NextSiblingElement()) {
            MusicSegment segment;
            const char* mediaName = s->Attribute("media");
            // With beatsPerBar 16, beats 64 is four bars and passes, while 60 leaves 12 and fails.
            // The remainder is defined because beatsPerBar is at least 1. Without a state
            // attribute the segment keeps state 0, but an explicit state="0" fails in ParseId.
            if (!Is(s, "Segment") || music->segments.size() >= kMaxSegments ||
                !OnlyAttributes(s, {"name", "media", "beats", "state"}) ||
                !ParseInt(s, "beats", 1, 65536, segment.beats) ||
                segment.beats % music->beatsPerBar != 0 || mediaName == nullptr ||
                media_.count(mediaName) == 0 ||
                (s->Attribute("state") != nullptr && !ParseId(s, "state", segment.state))) {
                return fault_.Fail("bad Segment in music " + music->name);
            }
            segment.name = s->Attribute("name") ? s->Attribute("name") : "";
            segment.media = media_[mediaName];
            music->segments.push_back(std::move(segment));
        }
        if (music->segments.empty()) {
            return fault_.Fail("music without segments: " + music->name);
        }
        music_[name] = music;
        out.music.push_back(std::move(music));
        return true;
    }

    bool ReadEvent(const XMLElement* e, BankData& out) {
        auto event = std::make_shared<Event>();
        // The insert comes last, so an id is recorded only once the other checks have passed;
        // second is false for a repeat. Uniqueness is checked within this bank only.
        if (out.events.size() >= kMaxBankEvents || !OnlyAttributes(e, {"id", "name"}) ||
            !ParseId(e, "id", event->id) || !eventIds_.insert(event->id).second) {
            return fault_.Fail("bad or repeated Event");
        }
        event->name = e->Attribute("name") ? e->Attribute("name") : "";
        for (const XMLElement* a = e->FirstChildElement(); a; a = a->NextSiblingElement()) {
            Action action;
            // ReadAction gives no reason of its own; the message is made here, where the event's
            // name is known. An event with no actions is accepted.
            if (event->actions.size() >= kMaxActions || !ReadAction(a, action)) {
                return fault_.Fail("bad action in event " + event->name);
            }
            event->actions.push_back(std::move(action));
        }
        out.events.push_back(std::move(event));
        return true;
    }

    // Resolves names to shared pointers during the read, so an action carries its media or music
    // and needs no lookup when played.
    bool ReadAction(const XMLElement* a, Action& action) {
        using Kind = Action::Kind;
        if (Is(a, "Play")) {
            const char* media = a->Attribute("media");
            if (!OnlyAttributes(a, {"media", "volume"}) || media == nullptr ||
                media_.count(media) == 0 || !ParseVolume(a, action.volume)) {
                return false;
            }
            action.kind = Kind::PlaySound;
            action.media = media_[media];
            return true;
        }
        if (Is(a, "PlayMusic")) {
            const char* music = a->Attribute("music");
            if (!OnlyAttributes(a, {"music", "volume"}) || music == nullptr ||
                music_.count(music) == 0 || !ParseVolume(a, action.volume)) {
                return false;
            }
            action.kind = Kind::PlayMusic;
            action.music = music_[music];
            return true;
        }
        static const std::pair<const char*, Kind> kPlain[] = {
            {"Stop", Kind::Stop}, {"Pause", Kind::Pause},   {"Resume", Kind::Resume},
            {"Mute", Kind::Mute}, {"Unmute", Kind::Unmute},
        };
        for (const auto& [name, kind] : kPlain) {
            if (Is(a, name)) {
                action.kind = kind;
                // These take neither attributes nor children, so a Stop with a volume fails the
                // bank.
                return a->FirstAttribute() == nullptr && a->FirstChildElement() == nullptr;
            }
        }
        return false;
    }

    const MediaLoader& loadMedia_;
    std::set<StateGroupId> knownGroups_;
    std::map<std::string, std::shared_ptr<const Media>> media_;
    std::map<std::string, std::shared_ptr<const Music>> music_;
    std::set<EventId> eventIds_;
    Fault fault_;
};

}  // namespace

// The allowed characters include no slash, backslash or colon, so a name cannot carry a path. Five
// characters is the shortest match, as in "a.ogg". The suffix test is case-sensitive: "a.OGG"
// fails.
bool IsPlainMediaFileName(std::string_view name) {
    if (name.size() < 5 || name.size() > 64 || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!plain) {
            return false;
        }
    }
    const std::string_view ext = name.substr(name.size() - 4);
    return ext == ".ogg" || ext == ".wav";
}

bool ReadBank(std::string_view text, const MediaLoader& loadMedia,
              const std::vector<StateGroupId>& knownGroups, BankData& out, std::string* error) {
    // Emptied first and filled only by the final move from a local bank, so a read that stops
    // halfway leaves nothing partial in out.
    out = BankData{};
    Fault fault{error};
    if (text.size() > kMaxBankBytes) {
        return fault.Fail("bank file too large");
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS ||
        doc.RootElement() == nullptr) {
        return fault.Fail("not XML");
    }
    Reader reader(loadMedia, knownGroups, error);
    BankData bank;
    if (!reader.Read(doc.RootElement(), bank)) {
        return false;
    }
    out = std::move(bank);
    return true;
}

}  // namespace soundkit
