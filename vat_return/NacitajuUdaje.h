#pragma once
#include "ProgressDialog.h"
#include "Worker.h"

#include <QString>

#include <atomic>
#include <functional>

class QLabel;
class QTimer;
class QWidget;

namespace dpdph {

// "Načítajú sa údaje": the borderless progress form of a fill. The worker
// asks it to close (setCloseProgram); its timer closes it within a second.
class TFNacitajuUdaje : public ui::ProgressDialog {
    Q_OBJECT
public:
    explicit TFNacitajuUdaje(QWidget* parent = nullptr);
    ~TFNacitajuUdaje() override;

    void setCloseProgram(bool selfClose);
    bool closeProgram() const;
    // One step of "Pracujem" on Panel_IamWork, repainted at once.
    void stepIamWork();

    QLabel* Label_Title = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Panel_IamWork = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void Timer1Timer();
    std::atomic_bool closeProgram_{false};
};

// The fill of a return's pages: each page filler runs on the main thread as
// a synchronised call while the worker waits. A failure is shown (the
// standard error box), the progress form closes and closeDanPriznanie asks
// the return's form to close.
class TMyThread : public ui::Worker {
    Q_OBJECT
public:
    TMyThread(TFNacitajuUdaje* progress, std::function<void()> fillTabSheet2, std::function<void()> fillTabSheet3,
              std::function<void()> closeDanPriznanie, QObject* parent = nullptr);

protected:
    void Execute() override;
    void HandleException(std::exception_ptr failure) override;

private:
    // The two page fillers and the close request, each run on the main thread.
    void fillTabSheet2();
    void fillTabSheet3();
    void closeDanPriznanie();
    void handleFillException(std::exception_ptr failure);
    void showFillException(const QString& message);

    // The failure being reported; null otherwise.
    std::exception_ptr FException;
    TFNacitajuUdaje* progress_;
    std::function<void()> fillTabSheet2_;
    std::function<void()> fillTabSheet3_;
    std::function<void()> closeDanPriznanie_;
};

// One fill of pages 2 and 3 under the progress form, owned by owner. The
// fillers get the progress form's step. Returns true when both pages were
// filled; false after a failure (shown, closeDanPriznanie called).
bool runFillThread(QWidget* owner, const std::function<void(const std::function<void()>& krok)>& fillTabSheet2,
                   const std::function<void(const std::function<void()>& krok)>& fillTabSheet3,
                   const std::function<void()>& closeDanPriznanie);

} // namespace dpdph
