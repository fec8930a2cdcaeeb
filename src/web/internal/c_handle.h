#pragma once

#include <memory>

// An owning handle for an object of a C library, released with that library's own function.
namespace web {

template <auto release> struct ReleaseWith {
    template <typename Object> void operator()(Object* object) const { release(object); }
};

template <typename Object, auto release> using CHandle = std::unique_ptr<Object, ReleaseWith<release>>;

} // namespace web
