#pragma once

#include "server_options.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace velmora::server {

// A subcommand: the words that name it ("user", "add"), how to call it and what it does.
// A new subcommand is one more entry in commands().
struct Command {
    QStringList words;
    QString usage; // arguments after the words
    QString summary;
    int arguments = 0; // words expected after the command's own
    std::function<int(const CommandLine& line, const QStringList& arguments)> run;
};

const std::vector<Command>& commands();
QString usageText();

} // namespace velmora::server
