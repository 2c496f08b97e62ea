#pragma once
#include <fstream>
#include <string>
#include <vector>

namespace TestSupport
{
/// The lines of the current folder's "syslog.log" that contain _text, oldest first.
inline std::vector<std::string> syslogLinesWith(const std::string& _text)
{
    std::ifstream syslog("syslog.log");
    std::vector<std::string> found;
    for (std::string line; std::getline(syslog, line);)
        if (line.find(_text) != std::string::npos)
            found.push_back(line);
    return found;
}
} // namespace TestSupport
