#pragma once

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace velmora::bench {

// The shop every benchmark runs on, always as a copy in a scratch folder that the shared database
// then uses, so a benchmark that writes never changes the original:
// - with "--db PATH" (or "--db=PATH") among the arguments: a copy of that shop file (a real shop's
//   data1.db); the option is removed from argc/argv so that Google Benchmark does not see it;
// - otherwise the generated 100 000-sale shop, made once into <build>/bench-data (the generation
//   time is printed); the clock is then pinned to the generator's "now".
// Returns the scratch folder (kept while it lives), or null after printing why it failed.
std::unique_ptr<QTemporaryDir> openReferenceShop(int& argc, char** argv);

// The whole run of a benchmark executable once its application object exists: opens the reference
// shop, calls prepare with its scratch folder (when given), runs the benchmarks the arguments
// select, closes the shared database. Returns the exit code.
int runOnReferenceShop(int& argc, char** argv, const std::function<void(const QTemporaryDir&)>& prepare = {});

} // namespace velmora::bench
