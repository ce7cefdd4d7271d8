#pragma once
// Engine-wide stores of textures and animation sets. A resource is known by
// the file it came from, by any number of names, and by its handle (its
// index in the entry table). Lookups that miss fall back to the entry named
// "DefaultResource"; only when that is missing too do they fail (-1 or null).
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr const char* kDefaultResource = "DefaultResource";

template <typename T>
struct ResourceEntry {
    bool loaded = false;
    int32_t referenceCount = 0;
    bool keep = false;
    std::string fileName;
    std::list<std::string> names;
    std::unique_ptr<T> resource;  // allocated once and never moved
};

template <typename T>
class ResourceManager {
public:
    ResourceManager() = default;
    ~ResourceManager() { ClearAll(); }
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Loads the file (or finds it loaded before) and binds the name to it.
    // 0, or the loader's error when a new file cannot be loaded.
    int Load(const std::string& file, const std::string& name, bool keep = true) {
        std::string ownName;
        auto found = files.find(file);
        if (found == files.end()) {
            auto resource = std::make_unique<T>();
            int error = resource->Load(file);
            if (error != 0) {
                return error;  // nothing registered; the failed object is freed
            }
            ownName = resource->GetName();
            const int handle = static_cast<int>(entries.size());
            files.emplace(file, handle);
            ResourceEntry<T> entry;
            entry.loaded = true;
            entry.referenceCount = 1;
            entry.keep = keep;
            entry.fileName = file;
            entry.resource = std::move(resource);
            entries.push_back(std::move(entry));
        } else {
            ResourceEntry<T>& entry = entries[found->second];
            if (!entry.keep && keep) {
                entry.keep = true;
                entry.referenceCount = 1;
            }
        }
        const int handle = GetHandleByFile(file);
        if (handle < 0 || handle >= static_cast<int>(entries.size())) {
            return 0;
        }
        for (const std::string* candidate : {&std::as_const(ownName), &name}) {
            if (candidate->empty()) {
                continue;
            }
            // The first binding of a name stays.
            if (names.emplace(*candidate, handle).second) {
                entries[handle].names.push_back(*candidate);
            }
        }
        return 0;
    }

    T* Get(int handle) const {
        if (handle >= 0 && handle < static_cast<int>(entries.size())) {
            return entries[handle].resource.get();
        }
        return GetByName(kDefaultResource);
    }

    int GetHandle(const std::string& name) const {
        auto it = names.find(name);
        if (it != names.end()) {
            return it->second;
        }
        if (name == kDefaultResource) {
            return -1;
        }
        return GetHandle(kDefaultResource);
    }

    int GetHandleByFile(const std::string& file) const {
        auto it = files.find(file);
        if (it != files.end()) {
            return it->second;
        }
        return GetHandle(kDefaultResource);
    }

    T* GetByName(const std::string& name) const {
        int handle = GetHandle(name);
        if (handle >= 0 && handle < static_cast<int>(entries.size())) {
            return entries[handle].resource.get();
        }
        return nullptr;
    }

    void ClearAll() {
        while (!entries.empty()) {
            entries.back().resource.reset();
            entries.pop_back();
        }
        files.clear();
        names.clear();
    }

    std::map<std::string, int> files;
    std::map<std::string, int> names;
    std::vector<ResourceEntry<T>> entries;
};

class Texture;
class Animation;

extern ResourceManager<Texture> gTextureManager;
extern ResourceManager<Animation> gAnimationManager;
