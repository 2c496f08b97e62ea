#pragma once
#include <exception>
#include <string>

namespace Platform
{
/// The particle kit's one failure: a text that says what went wrong and, for a damaged file, on which line.
class CPyroException : public std::exception
{
public:
    explicit CPyroException(std::string _text) : m_text(std::move(_text)) {}

    const char* what() const noexcept override { return m_text.c_str(); }
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};
} // namespace Platform
