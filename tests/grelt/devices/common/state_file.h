// Reading a numerical device's state file in a test: its plots (the
// external state in ASCII, the internal state in binary), each with its
// header lines, variable names and values point by point.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

struct StatePlot {
    std::vector<std::string> header;     // the lines up to "Variables:"
    std::vector<std::string> variables;  // the names, blanks kept
    std::vector<std::vector<double>> points;
    bool binary = false;
    // The values of a variable point by point (empty when missing).
    std::vector<double> values(const std::string& name) const
    {
        std::vector<double> out;
        for (std::size_t v = 0; v < variables.size(); v++)
            if (variables[v] == name)
                for (const auto& point : points)
                    out.push_back(point[v]);
        return out;
    }
};

// The plots of the file in order; empty when it cannot be read.
inline std::vector<StatePlot> readStateFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string data = text.str();
    std::vector<StatePlot> plots;
    std::size_t at = 0;
    auto line = [&]() {
        const std::size_t end = data.find('\n', at);
        std::string l = data.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? data.size() : end + 1;
        return l;
    };
    while (at < data.size()) {
        StatePlot plot;
        int variableCount = 0, pointCount = 0;
        for (std::string l = line(); at <= data.size(); l = line()) {
            if (l == "Variables:")
                break;
            plot.header.push_back(l);
            if (l.rfind("No. Variables: ", 0) == 0)
                variableCount = std::atoi(l.c_str() + 15);
            if (l.rfind("No. Points: ", 0) == 0)
                pointCount = std::atoi(l.c_str() + 12);
            if (at >= data.size())
                return plots;
        }
        for (int v = 0; v < variableCount; v++) {
            const std::string l = line();  // "\t%d\tname\ttype"
            const std::size_t first = l.find('\t', 1);
            const std::size_t second = l.find('\t', first + 1);
            plot.variables.push_back(l.substr(first + 1, second - first - 1));
        }
        const std::string kind = line();
        plot.binary = kind == "Binary:";
        for (int p = 0; p < pointCount; p++) {
            std::vector<double> point(static_cast<std::size_t>(variableCount));
            if (plot.binary) {
                std::memcpy(point.data(), data.data() + at, point.size() * sizeof(double));
                at += point.size() * sizeof(double);
            } else {
                char* end = nullptr;
                std::strtol(data.c_str() + at, &end, 10);  // the point index
                for (double& value : point)
                    value = std::strtod(end, &end);
                at = std::size_t(end - data.c_str());
                if (at < data.size() && data[at] == '\n')
                    at++;
            }
            plot.points.push_back(point);
        }
        plots.push_back(plot);
    }
    return plots;
}

// A file in the test directory named by the leaf and the process (runs
// side by side stay apart), removed at the end of the test.
struct StateTempFile {
    explicit StateTempFile(const std::string& leaf)
        : path((std::filesystem::path(testing::TempDir()) / ("state_" + std::to_string(getpid()) + "_" + leaf))
                   .string())
    {
    }
    ~StateTempFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    StateTempFile(const StateTempFile&) = delete;
    StateTempFile& operator=(const StateTempFile&) = delete;
    const std::string path;
};
