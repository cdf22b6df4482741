// Installing a process-wide service (message boxes, file dialogs, the settings store) for the
// life of one object, and putting the previous one back when the object ends.
//
// `T::install(T*)` sets the service in use and returns the one it replaces (null: the
// default). Scopes nest; each must end before the one made before it, as stack objects do.
#pragma once

namespace ruko {

template <class T>
class ScopedInstall {
  public:
    explicit ScopedInstall(T& service) : previous_(T::install(&service)) {}
    ~ScopedInstall() { T::install(previous_); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

  private:
    T* previous_;
};

}  // namespace ruko
