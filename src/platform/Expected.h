#pragma once

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace velmora {

// The error side of an Expected, spelled out at the return site: `return Unexpected(error);`.
template<class E>
struct Unexpected
{
    E error;
    explicit Unexpected(E e) : error(std::move(e)) { }
};

// A value or an error, for operations whose failure is ordinary (a peer's answer, a parse).
// C++20 has no std::expected; this keeps to the part of its interface the project uses.
template<class T, class E>
class Expected
{
public:
    Expected(const T &value) : m_data(std::in_place_index<0>, value) { }
    Expected(T &&value) : m_data(std::in_place_index<0>, std::move(value)) { }
    template<class G, class = std::enable_if_t<std::is_convertible_v<G, E>>>
    Expected(Unexpected<G> u) : m_data(std::in_place_index<1>, std::move(u.error))
    {
    }

    bool hasValue() const { return m_data.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T &value() &
    {
        assert(hasValue());
        return std::get<0>(m_data);
    }
    const T &value() const &
    {
        assert(hasValue());
        return std::get<0>(m_data);
    }
    T &&value() &&
    {
        assert(hasValue());
        return std::get<0>(std::move(m_data));
    }
    const E &error() const
    {
        assert(!hasValue());
        return std::get<1>(m_data);
    }
    E &error()
    {
        assert(!hasValue());
        return std::get<1>(m_data);
    }
    T valueOr(T fallback) const { return hasValue() ? std::get<0>(m_data) : std::move(fallback); }

    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }

private:
    std::variant<T, E> m_data;
};

// Success without a value.
struct Done
{
    friend bool operator==(Done, Done) { return true; }
};

} // namespace velmora
