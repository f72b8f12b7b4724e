#pragma once
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

class Scene;

// Base of every engine object: scene objects, components and assets. Each has an integer
// identity: objects loaded from files take theirs from the file (stable across runs), objects
// made at run time take a negative one that never collides with file ids.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int InstanceId() const { return instanceId_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // True once the engine has destroyed the object (deferred destruction reads true at once).
    bool IsDestroyed() const { return destroyed_; }

    // The readable name of the object's concrete type ("engine::Transform", "MyComponent").
    std::string TypeName() const;

    static int NextRuntimeId();
    // Ids from files must be positive; run-time ids count down from -1.
    void AssignFileId(int id) { instanceId_ = id; }

protected:
    Object() : instanceId_(NextRuntimeId()) {}
    void MarkDestroyed() { destroyed_ = true; }

private:
    friend class Scene;
    int instanceId_;
    bool destroyed_ = false;
    std::string name_;
};

// Readable name of a C++ type, without "class " prefixes, for messages.
std::string ReadableTypeName(const std::type_info& type);
template <typename T>
std::string TypeNameOf() {
    return ReadableTypeName(typeid(T));
}

}  // namespace engine
