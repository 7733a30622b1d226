#pragma once

#include <cstdio>
#include <ostream>
#include <string>

// Text forms shared by the math types: the engine's default fixed-point look for ToString, and a
// round-trippable form for streams (test failure messages need every digit).
struct MathFormat {
    static std::string Fixed(float value, int decimals) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
        std::string s(buf);
        // "-0.00" reads as a sign error in logs; a value that rounds to zero prints unsigned.
        if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
        return s;
    }

    static std::string Tuple(std::initializer_list<float> values, int decimals) {
        std::string s = "(";
        bool first = true;
        for (float v : values) {
            if (!first) s += ", ";
            s += Fixed(v, decimals);
            first = false;
        }
        return s + ")";
    }

    static std::ostream& Stream(std::ostream& os, std::initializer_list<float> values) {
        os << '(';
        bool first = true;
        for (float v : values) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
            os << (first ? "" : ", ") << buf;
            first = false;
        }
        return os << ')';
    }
};
