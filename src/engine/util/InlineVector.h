#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// A growable array of plain values whose first `N` elements live inside the object: short
// contents (a ball's number, a one-line label) never touch the heap, longer ones move to one
// heap block that is kept, like a vector's, when the array is cleared and refilled.
template <typename T, size_t N>
class InlineVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "elements are copied as bytes and never destroyed");
    static_assert(N > 0);

  public:
    InlineVector() = default;
    InlineVector(const InlineVector&) = delete;
    InlineVector& operator=(const InlineVector&) = delete;
    InlineVector(InlineVector&& other) noexcept { *this = std::move(other); }
    InlineVector& operator=(InlineVector&& other) noexcept {
        if (this == &other) return *this;
        if (other._heap) {
            _heap = std::move(other._heap);
            _data = _heap.get();
            _capacity = other._capacity;
        } else {
            _heap.reset();
            _data = _inline;
            _capacity = N;
            std::copy(other._inline, other._inline + other._size, _inline);
        }
        _size = other._size;
        other._data = other._inline;
        other._capacity = N;
        other._size = 0;
        return *this;
    }

    void push_back(const T& value) {
        if (_size == _capacity) Grow();
        _data[_size++] = value;
    }
    void pop_back() { --_size; }
    void clear() { _size = 0; }

    size_t size() const { return _size; }
    size_t capacity() const { return _capacity; }
    bool empty() const { return _size == 0; }
    T& operator[](size_t i) { return _data[i]; }
    const T& operator[](size_t i) const { return _data[i]; }
    T& back() { return _data[_size - 1]; }
    const T& back() const { return _data[_size - 1]; }
    T* begin() { return _data; }
    T* end() { return _data + _size; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }
    const T* data() const { return _data; }

  private:
    void Grow() {
        const size_t capacity = _capacity * 2;
        auto heap = std::make_unique<T[]>(capacity);
        std::copy(_data, _data + _size, heap.get());
        _heap = std::move(heap);
        _data = _heap.get();
        _capacity = capacity;
    }

    T _inline [N] {};
    std::unique_ptr<T[]> _heap;
    T* _data = _inline;
    size_t _capacity = N;
    size_t _size = 0;
};

}  // namespace engine
