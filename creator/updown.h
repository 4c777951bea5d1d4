#pragma once

#include <QWidget>

class QAbstractButton;
class QLineEdit;

namespace lum {

// Two small arrow buttons beside a number field that step its number within a range. The
// field stays an ordinary edit: what is typed stands until a step replaces it, and a step
// goes on from the typed number when it is one of the range. The arrow keys in the field
// step as well.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, int minimum, int maximum, int position, QWidget *parent = nullptr);

    int position() const { return m_position; }
    void setPosition(int position);

    void stepBy(int steps);

    QAbstractButton *upButton() const { return m_up; }
    QAbstractButton *downButton() const { return m_down; }

signals:
    // After a step wrote a new number into the field.
    void stepped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_buddy;
    QAbstractButton *m_up;
    QAbstractButton *m_down;
    int m_minimum;
    int m_maximum;
    int m_position;
};

} // namespace lum
