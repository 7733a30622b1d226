/*
 * Forwards transform, name and tag queries to the owning object, answering null, empty or false
 * while there is none.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

std::string Component::GetName() const { return gameObject_ ? gameObject_->name : std::string(); }

const std::string& Component::tag() const {
    // Static because tag returns a reference.
    static const std::string kNone;
    return gameObject_ ? gameObject_->tag : kNone;
}

bool Component::CompareTag(const std::string& t) const { return gameObject_ && gameObject_->tag == t; }
