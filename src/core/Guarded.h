#pragma once

#include "core/TintoraApplication.h"

#include <exception>
#include <utility>

// Our handlers are connected through this wrapper. Whatever a handler raises is caught
// at its own edge and shown by the default error handler there, so no exception ever
// unwinds through Qt's event dispatch or signal emission (Qt would skip its clean-up).
template <class Handler> [[nodiscard]] auto Guarded(Handler handler)
{
    return [handler = std::move(handler)]() {
        try {
            handler();
        } catch (const std::exception& error) {
            TintoraApplication::HandleException(error);
        }
    };
}

template <class Object> [[nodiscard]] auto Guarded(Object* object, void (Object::*handler)())
{
    return Guarded([object, handler] { (object->*handler)(); });
}
