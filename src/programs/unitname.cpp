#include "programs/unitname.h"

#include <QStringView>
#include <QTextCodec>

namespace {

QTextCodec* codec()
{
    // Looked up once; the codec objects live as long as the program.
    static QTextCodec* const gbk = QTextCodec::codecForName("GBK");
    return gbk ? gbk : QTextCodec::codecForLocale();
}

} // namespace

QString UnitName::decode(const QByteArray& bytes)
{
    return codec()->toUnicode(bytes);
}

QByteArray UnitName::encode(const QString& text, int size)
{
    QByteArray out;
    QTextCodec* const gbk = codec();
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is one character.
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray one = gbk->fromUnicode(QStringView(text).mid(i, n));
        if (out.size() + one.size() > size)
            break;
        out += one;
        i += n;
    }
    return out.leftJustified(size, ' ', true);
}

QByteArray UnitName::encodeText(const QString& text)
{
    return codec()->fromUnicode(text);
}
