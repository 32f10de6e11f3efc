// What reading config.txt costs a start-up: a usual file, and files of
// 100 MB that would stall it if they were read to the end (short entries
// after the two keys, short entries without them, one line without an end).

#include "shell/configfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kBigFile = 100 * 1024 * 1024;

// A folder holding one config.txt of `head` and then `filler` repeated to
// about kBigFile bytes; the current directory while it lives.
class ConfigFolder
{
public:
    ConfigFolder(const QByteArray& head, const QByteArray& filler)
        : m_previous(QDir::currentPath())
    {
        QFile file(m_dir.filePath(QStringLiteral("config.txt")));
        if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
            return;
        if (!filler.isEmpty()) {
            const QByteArray block = filler.repeated(int(1024 * 1024 / filler.size()));
            for (qint64 written = 0; written < kBigFile; written += block.size())
                if (file.write(block) != block.size())
                    return;
        }
        file.close();
        m_ok = QDir::setCurrent(m_dir.path());
    }
    ~ConfigFolder() { QDir::setCurrent(m_previous); }
    bool ok() const { return m_ok; }

private:
    QTemporaryDir m_dir;
    QString m_previous;
    bool m_ok = false;
};

void readConfig(benchmark::State& state, const QByteArray& head, const QByteArray& filler)
{
    ConfigFolder folder(head, filler);
    if (!folder.ok()) {
        state.SkipWithError("cannot write config.txt");
        return;
    }
    for (auto _ : state) {
        CConfigFile config;
        benchmark::DoNotOptimize(config.value(CConfigFile::kTitle));
    }
}

const QByteArray kUsual = "Title 1 KaraokeEditor\nAboutText 3\nKaraoke processor editor\nVersion 1\nSupport\n";

void BM_ConfigUsual(benchmark::State& state)
{
    readConfig(state, kUsual, QByteArray());
}
BENCHMARK(BM_ConfigUsual)->Unit(benchmark::kMillisecond);

void BM_ConfigKeysThen100MB(benchmark::State& state)
{
    readConfig(state, kUsual, "key 1 value\n");
}
BENCHMARK(BM_ConfigKeysThen100MB)->Unit(benchmark::kMillisecond);

void BM_Config100MBWithoutKeys(benchmark::State& state)
{
    readConfig(state, QByteArray(), "key 1 value\n");
}
BENCHMARK(BM_Config100MBWithoutKeys)->Unit(benchmark::kMillisecond);

void BM_Config100MBOneLine(benchmark::State& state)
{
    readConfig(state, "Junk 0 ", "xxxxxxxxxxxxxxxx");
}
BENCHMARK(BM_Config100MBOneLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
