/*
 * Maps COM numbers to serial device paths. portDevicePaths uses the KDSP_PORTS list when that
 * variable is set; otherwise enumerateDevices gathers by-id links, then numbered ttyUSB, ttyACM
 * and ttyS nodes, and drops entries that resolve to an already listed device. portDevicePath and
 * portCount index and count that list, built afresh on each call.
 */
#include "device/portnames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// /dev/<prefix><n> nodes sorted by n.
QStringList numberedNodes(const QString& prefix)
{
    // The anchored pattern keeps only the prefix followed by digits alone; a name with anything
    // after the digits matches the glob but is dropped here.
    const QRegularExpression re(QStringLiteral("^%1(\\d+)$").arg(QRegularExpression::escape(prefix)));
    QList<QPair<long long, QString>> found;
    const QStringList names = QDir(QStringLiteral("/dev")).entryList(
        {prefix + QLatin1Char('*')}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = re.match(name);
        if (m.hasMatch())
            found.append({m.captured(1).toLongLong(), QStringLiteral("/dev/") + name});
    }
    // Pairs compare by the parsed number first, so node 2 sorts before node 10.
    std::sort(found.begin(), found.end());
    QStringList paths;
    for (const auto& f : found)
        paths << f.second;
    return paths;
}

QStringList enumerateDevices()
{
    QStringList candidates;
    QStringList byId = QDir(QStringLiteral("/dev/serial/by-id"))
                           .entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : byId)
        candidates << QStringLiteral("/dev/serial/by-id/") + name;
    candidates << numberedNodes(QStringLiteral("ttyUSB"));
    candidates << numberedNodes(QStringLiteral("ttyACM"));
    candidates << numberedNodes(QStringLiteral("ttyS"));

    QStringList paths;
    QSet<QString> seen;
    for (const QString& path : candidates) {
        // The canonical path is the key for duplicates, and an unresolvable path uses its own
        // text. Because by-id links come first, a link survives and the node it points to is
        // skipped.
        QString real = QFileInfo(path).canonicalFilePath();
        if (real.isEmpty())
            real = path;
        if (seen.contains(real))
            continue;
        seen.insert(real);
        paths << path;
    }
    return paths;
}

} // namespace

QStringList portDevicePaths()
{
    if (qEnvironmentVariableIsSet("KDSP_PORTS")) {
        const QString list = qEnvironmentVariable("KDSP_PORTS");
        // A set but empty variable gives an empty list, and the machine is not enumerated.
        return list.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }
    return enumerateDevices();
}

QString portDevicePath(int comNumber)
{
    if (comNumber < 1)
        return QString();
    const QStringList paths = portDevicePaths();
    // With two paths, for example, COM3 gives an empty path, as does COM0 above.
    if (comNumber > paths.size())
        return QString();
    return paths.at(comNumber - 1);
}

int portCount()
{
    return static_cast<int>(portDevicePaths().size());
}
