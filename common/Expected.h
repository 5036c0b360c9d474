#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// The reason a step failed, in a form that says so.
struct Unexpected
{
    QString reason;
};

// A step's result: its value, or the reason it failed (in the manner of std::expected).
template<typename T = void> class [[nodiscard]] Expected
{
public:
    Expected(T value) : m_result(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected failure) : m_result(std::in_place_index<1>, std::move(failure)) {}

    bool has_value() const { return m_result.index() == 0; }
    explicit operator bool() const { return has_value(); }
    const T &value() const { return std::get<0>(m_result); }
    const T &operator*() const { return value(); }
    const QString &error() const { return std::get<1>(m_result).reason; }

private:
    std::variant<T, Unexpected> m_result;
};

template<> class [[nodiscard]] Expected<void>
{
public:
    Expected() = default;
    Expected(Unexpected failure) : m_error(std::move(failure.reason)) {}

    bool has_value() const { return !m_error.has_value(); }
    explicit operator bool() const { return has_value(); }
    const QString &error() const { return *m_error; }

private:
    std::optional<QString> m_error;
};
