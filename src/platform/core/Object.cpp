/*
 * Hands out instance ids and life tokens, and forwards destroy requests to the current engine; a
 * null object, or no current engine, makes a request do nothing.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), life_(std::make_shared<LifeToken>()) {}

Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (Engine* e = Engine::Current()) e->Internal_Destroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (Engine* e = Engine::Current()) e->Internal_DestroyImmediate(obj);
}
