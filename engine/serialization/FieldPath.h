#pragma once
// Engine-internal: the dotted path of the field a visitor stands on ("shelves[2].capacity"),
// shared by the JSON and XML visitors for their messages.
#include <string>
#include <string_view>

namespace engine {

class FieldPath {
  public:
    explicit FieldPath(std::string prefix = {}) : path_(std::move(prefix)) {}

    // Enters a member; returns the length to restore when leaving it.
    size_t Push(std::string_view name) {
        size_t restore = path_.size();
        AppendName(path_, name);
        return restore;
    }
    void Restore(size_t length) { path_.resize(length); }
    // Points at element `index` of the list whose own path is `listLength` long.
    void SetIndex(size_t listLength, size_t index) {
        path_.resize(listLength);
        path_ += '[';
        path_ += std::to_string(index);
        path_ += ']';
    }

    size_t Length() const { return path_.size(); }
    const std::string& Current() const { return path_; }
    // The path of member `name` of the current place (the place itself for an empty name).
    std::string Member(std::string_view name) const {
        std::string result = path_;
        AppendName(result, name);
        return result;
    }

  private:
    static void AppendName(std::string& path, std::string_view name) {
        if (name.empty()) return;
        if (!path.empty()) path += '.';
        path += name;
    }

    std::string path_;
};

}  // namespace engine
