/*
 * Gives the line edits of a window one shared validator that turns line breaks and tabs into
 * blanks and accepts the text.
 */
#include "creator/singleline.h"

#include <QLineEdit>
#include <QValidator>
#include <QWidget>

namespace lum {

namespace {

class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        // One character replaces one, so the length and the cursor position stay valid; "\r\n"
        // becomes two blanks.
        for (QChar &c : input) {
            if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0x2028) || c == QChar(0x2029))
                c = u' ';
        }
        return Acceptable;
    }
};

} // namespace

void keepEditsOnOneLine(QWidget *window)
{
    const QString name = QStringLiteral("oneLineValidator");
    // A repeated call finds the validator by its name instead of adding another.
    QValidator *validator = window->findChild<QValidator *>(name, Qt::FindDirectChildrenOnly);
    if (!validator) {
        validator = new OneLineValidator(window);
        validator->setObjectName(name);
    }
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (!edit->validator())
            edit->setValidator(validator);
    }
}

} // namespace lum
