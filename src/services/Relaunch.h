#pragma once
// Replacing the running program with a fresh start of itself, same process,
// same arguments: how a new zoom takes effect, since Qt reads its scale only
// when it starts.

#include <QByteArray>
#include <QString>

#include <vector>

namespace services {

// The arguments as main() got them, before Qt takes its own out.
class Arguments {
public:
    Arguments(int argc, char** argv);
    const std::vector<QByteArray>& list() const { return args_; }

private:
    std::vector<QByteArray> args_;
};

// Runs program with args and the environment variable name set to value.
// Returns only on failure, with the system's reason.
QString relaunch(const QString& program, const Arguments& args, const char* name,
                 const QByteArray& value);

} // namespace services
