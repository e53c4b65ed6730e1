#pragma once
#include <functional>
#include <memory>
#include <string>

class GameObject;

// An object factory (what an editor calls a prefab): builds a fresh object tree. Copies of one template
// share its identity, so pools can key on it.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder build);

    bool valid() const { return def_ != nullptr; }
    explicit operator bool() const { return valid(); }
    int id() const { return def_ ? def_->id : 0; }
    const std::string& name() const;
    void build(GameObject& root) const { def_->build(root); }
    bool operator==(const Template& o) const { return def_ == o.def_; }

private:
    struct Def {
        int id;
        std::string name;
        Builder build;
    };
    std::shared_ptr<const Def> def_;
};
