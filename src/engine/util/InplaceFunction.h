#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 32>
class InplaceFunction;

// A copyable callable wrapper that keeps its target inside a fixed buffer and never allocates.
// A target larger than the buffer is a compile error instead of a hidden heap allocation, which
// keeps per-frame paths (tween callbacks, accessors) free of allocation. Like std::function,
// calling through a const wrapper may call a mutable target.
template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
    static constexpr std::size_t kAlign = alignof(std::max_align_t);

  public:
    static constexpr std::size_t kCapacity = Capacity;

    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity,
                      "callable too large for InplaceFunction: capture less (for example one "
                      "pointer to a struct) or use a larger capacity");
        static_assert(alignof(D) <= kAlign, "callable over-aligned for InplaceFunction");
        static_assert(std::is_copy_constructible_v<D>, "InplaceFunction needs a copyable callable");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
            if (f == nullptr) return;  // a null function pointer makes an empty wrapper
        }
        ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
        _ops = &kOpsFor<D>;
    }

    InplaceFunction(const InplaceFunction& o) : _ops(o._ops) {
        if (_ops) _ops->copy(_storage, o._storage);
    }
    InplaceFunction(InplaceFunction&& o) noexcept : _ops(o._ops) {
        if (_ops) {
            _ops->move(_storage, o._storage);
            o._ops = nullptr;
        }
    }
    InplaceFunction& operator=(const InplaceFunction& o) {
        if (this != &o) {
            InplaceFunction copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            if (o._ops) {
                o._ops->move(_storage, o._storage);
                _ops = std::exchange(o._ops, nullptr);
            }
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InplaceFunction() { Reset(); }

    void Reset() noexcept {
        if (_ops) {
            _ops->destroy(_storage);
            _ops = nullptr;
        }
    }
    explicit operator bool() const noexcept { return _ops != nullptr; }

    R operator()(Args... args) const {
        if (!_ops) throw std::bad_function_call();
        return _ops->invoke(_storage, std::forward<Args>(args)...);
    }

  private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void* dst, const void* src);
        void (*move)(void* dst, void* src) noexcept;  // leaves src destroyed
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    static R Invoke(void* p, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
        else
            return std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
    }
    template <class D>
    static void Copy(void* dst, const void* src) {
        ::new (dst) D(*static_cast<const D*>(src));
    }
    template <class D>
    static void Move(void* dst, void* src) noexcept {
        ::new (dst) D(std::move(*static_cast<D*>(src)));
        static_cast<D*>(src)->~D();
    }
    template <class D>
    static void Destroy(void* p) noexcept {
        static_cast<D*>(p)->~D();
    }
    template <class D>
    static constexpr Ops kOpsFor{&Invoke<D>, &Copy<D>, &Move<D>, &Destroy<D>};

    alignas(kAlign) mutable unsigned char _storage[Capacity];
    const Ops* _ops = nullptr;
};

}  // namespace engine
