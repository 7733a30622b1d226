#pragma once
// The analytics side of the analytics and messaging client, as the game sees it.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// What the client's dependency check found. Only Available lets analytics and messaging work.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
[[nodiscard]] const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;

    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    // Checks (and where it can, repairs) what the client needs; `done` runs on the client's worker thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // The name of the client's default app instance; empty until the dependencies were found available.
    [[nodiscard]] virtual std::string DefaultAppName() const = 0;
    // Records an event. Safe from any thread.
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};
