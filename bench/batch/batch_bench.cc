// Times Batchsmith's batch file for 500 small scripts, run by batchrun,
// against a plain loop that starts the same test and stamphead command lines
// directly and deletes the same files, in turns: RUNS pairs.
//   batch_bench TOOLKIT-FOLDER WORK-FOLDER RUNS
// Prints the median wall and processor times of each and the medians of the
// per-pair ratios (bench/pairs.h); exit 1 when a stamped script is missing or
// the median wall ratio is over 1.2x.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch/generate.h"
#include "bench/pairs.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wall time and the processor time of the ended children (user and system),
// in milliseconds: on a busy machine the second is the steadier figure.
struct Times {
  double wall = 0;
  double cpu = 0;
};

// Sums the user and system processor time of the children that have ended and been waited for, in
// milliseconds; for example 1 s and 250000 µs give 1000 + 250 = 1250 ms. A Stopwatch takes the
// difference, so it covers only children waited for between its start and its stop.
double children_cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Starts timing when it is constructed, because both members are set then. This is why it is made
// just before the timed work. stop does not reset it and can be called more than once.
class Stopwatch {
 public:
  Times stop() const {
    return {std::chrono::duration<double, std::milli>(Clock::now() - start_).count(), children_cpu_ms() - cpu_};
  }

 private:
  Clock::time_point start_ = Clock::now();
  double cpu_ = children_cpu_ms();
};

// main names the scripts i / 100 + 1, a hyphen, then i % 100, which gives 1-0 up to 5-99.
constexpr int kScripts = 500;
const std::string kScript = "GUTEVENT 1 start\r\nstart:\r\nSAY 1 hi\r\nGOTO start\r\n";

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Returns false only when the process cannot be started. The child's exit status is ignored, so a
// failing test or stamphead shows only when check_and_clear finds scripts missing. All three
// streams are redirected to null.
bool run(const std::vector<std::string>& argv, const fs::path& folder) {
  zadkit::platform::StartOptions options;
  options.working_folder = folder;
  options.input = options.output = options.error = zadkit::platform::Redirect::null();
  std::string error;
  auto child = zadkit::platform::start_process(argv, options, &error);
  if (!child) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0].c_str(), error.c_str());
    return false;
  }
  child->wait();
  return true;
}

// Collects the paths first and removes them after the walk, since removing entries during a
// directory_iterator walk leaves unspecified which entries it still visits. Extensions match
// exactly, dot included and case-sensitive.
void delete_matching(const fs::path& folder, const std::vector<std::string>& extensions) {
  std::vector<fs::path> doomed;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) doomed.push_back(entry.path());
  }
  for (const auto& path : doomed) fs::remove(path);
}

struct Bench {
  fs::path toolkit, scripts, out;
  std::vector<std::string> names;  // base names
  fs::path batch_file;
  std::string batch_text;

  // The batch file is written before the Stopwatch is made, so writing it is not timed.
  Times time_batch() const {
    write(batch_file, batch_text);  // it deleted itself last time
    Stopwatch watch;
    run({(toolkit / "batchrun").string(), batch_file.string()}, scripts);
    return watch.stop();
  }

  // The executable paths are built before timing starts. Order matters: test runs for every script
  // first, then its .lst, .hex and .bin files are deleted. After that stamphead copies each .gut
  // into out, and finally the .gut files in scripts are deleted.
  Times time_loop() const {
    const std::string test = (scripts / zadkit::platform::executable_name("test")).string();
    const std::string stamphead = (scripts / zadkit::platform::executable_name("stamphead")).string();
    Stopwatch watch;
    for (const auto& name : names) run({test, name + ".txt"}, scripts);
    delete_matching(scripts, {".lst", ".hex", ".bin"});
    for (const auto& name : names) {
      // Splits the name at its hyphen: "3-42" gives the arguments "3" and "42".
      run({stamphead, name + ".gut", (out / (name + ".gut")).string(), name.substr(0, name.find('-')),
           name.substr(name.find('-') + 1), zadkit::platform::gbk("我喜欢做游戏")},
          scripts);
    }
    delete_matching(scripts, {".gut"});
    return watch.stop();
  }

  // Every stamped script is there; then the output folder is emptied.
  bool check_and_clear() const {
    size_t found = 0;
    // Adding the comparison counts 0 or 1 per entry.
    for (const auto& entry : fs::directory_iterator(out)) found += entry.path().extension() == ".gut";
    // Recreating out empty means the next timed side starts with no stamped scripts.
    fs::remove_all(out);
    fs::create_directory(out);
    // The .txt check shows the deletions left the sources alone. It reads names.front(), so names
    // must not be empty.
    return found == names.size() && fs::exists(scripts / (names.front() + ".txt"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: batch_bench TOOLKIT-FOLDER WORK-FOLDER RUNS\n");
    return 2;
  }
  Bench bench;
  bench.toolkit = argv[1];
  fs::path work = argv[2];
  // atoi gives 0 for text that is not a number, and max lifts that to one run.
  const int runs = std::max(1, std::atoi(argv[3]));
  bench.scripts = work / "scripts";
  bench.out = work / "out";
  fs::create_directories(bench.scripts);
  fs::create_directories(bench.out);

  zadkit::batch::GenerateRequest request;
  for (int i = 0; i < kScripts; ++i) {
    std::string name = std::to_string(i / 100 + 1) + "-" + std::to_string(i % 100);
    write(bench.scripts / (name + ".txt"), kScript);
    bench.names.push_back(name);
    request.items.push_back(bench.scripts / (name + ".txt"));
  }
  // Sorting compares paths as text, so "1-10.txt" comes before "1-2.txt"; names keeps the order of
  // creation.
  std::sort(request.items.begin(), request.items.end());
  request.script_folder = bench.scripts.string();
  request.output_folder = bench.out.string();
  request.program_folder = bench.toolkit;
  auto outcome = zadkit::batch::generate_batch_file(request);
  if (!outcome.ok()) {
    std::fprintf(stderr, "the batch file was not written\n");
    return 1;
  }
  bench.batch_file = outcome.batch_file;
  // The text is kept so that time_batch can rewrite the file before each run.
  bench.batch_text = read(bench.batch_file);

  std::vector<zadkit::bench::Pair> wall, cpu;
  // In each pair the batch file runs first, then the loop. Both checks fall outside their
  // stopwatches.
  for (int i = 0; i < runs; ++i) {
    Times batch = bench.time_batch();
    if (!bench.check_and_clear()) {
      std::fprintf(stderr, "the batch file left stamped scripts missing\n");
      return 1;
    }
    Times loop = bench.time_loop();
    if (!bench.check_and_clear()) {
      std::fprintf(stderr, "the plain loop left stamped scripts missing\n");
      return 1;
    }
    wall.push_back({batch.wall, loop.wall});
    cpu.push_back({batch.cpu, loop.cpu});
  }
  // medians_of_pairs drops any pair whose second time is zero or less.
  const zadkit::bench::PairMedians walls = zadkit::bench::medians_of_pairs(wall);
  const zadkit::bench::PairMedians cpus = zadkit::bench::medians_of_pairs(cpu);
  const double ratio = walls.ratio;
  std::printf("%d scripts, %d pairs of runs, medians    wall        processor\n", kScripts, runs);
  std::printf("batchrun               %9.1f ms   %9.1f ms\n", walls.a, cpus.a);
  std::printf("plain loop             %9.1f ms   %9.1f ms\n", walls.b, cpus.b);
  std::printf("median ratio           %9.2fx     %9.2fx   (goal: wall 1.2x)%s\n", ratio, cpus.ratio,
              ratio <= 1.2 ? "" : "  OVER GOAL");
  // Only the wall ratio decides the exit status; the processor ratio is printed but not judged.
  return ratio <= 1.2 ? 0 : 1;
}
