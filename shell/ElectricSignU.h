#pragma once
#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// "Elektronický podpis": the picture of the organisation's signature, kept
// in Images/electricSign/ and referenced per organisation in the settings.
// Created by the basic settings, shown modally (execModal) and freed.
class TFElectricSign : public QDialog {
    Q_OBJECT
public:
    explicit TFElectricSign(QWidget* parent = nullptr);
    ~TFElectricSign() override;

    // Through the message service (kind "TFElectricSign"), so tests never block.
    int execModal();

    // What the two print buttons hand the print dialog: report key, caption,
    // extra text, parameters.
    static QStringList tlacVzorParametre();
    static QStringList tlacSkusobnaParametre();

    // <program folder>/Images/electricSign
    static QString electricSignFolder();
    // The stored name of a chosen picture: IČO + "electricSign" + the chosen
    // file's extension with its dot; empty for an empty choice.
    static QString electricSignFileName(const QString& ico, const QString& chosenPath);

    QWidget* Panel_Main = nullptr;
    QLabel* Image_ElectricSign = nullptr;
    QListWidget* ListBox_Postup = nullptr; // the steps, read-only
    QPushButton* BitBtn_TlacVzor = nullptr;     // "Tlač vzor"
    QPushButton* BitBtn_TlacSkusobna = nullptr; // "Tlač - skúšobná"
    QPushButton* BitBtn_Nacitat = nullptr;      // "Načítať"
    QPushButton* BitBtn_Odstranit = nullptr;    // "Odstrániť"
    QPushButton* BitBtn_Ulozit = nullptr;       // "Uložiť"
    QPushButton* BitBtn_Cancel = nullptr;       // "Koniec"
    QTimer* Timer_ChangedRecord = nullptr;

    // The picture now shown (null when none; a blank one after a removal).
    const QImage& picture() const { return picture_; }
    // Full path of the picture now chosen; empty after a removal.
    const QString& chosenPath() const { return globTempImageCesta; }
    // The chosen picture differs from the one shown at opening.
    bool isChanged() const;
    // True once a save succeeded.
    bool isSaved() const { return saved_; }

    // The button handlers; a failure is shown in the error box and the
    // dialog keeps its state.
    void BitBtn_NacitatClick();
    void BitBtn_OdstranitClick();
    void BitBtn_TlacVzorClick();
    void BitBtn_TlacSkusobnaClick();
    // The close protocol: with "Uložiť" (withSave) save; otherwise, when
    // changed, ask (Yes saves, No closes, Abort stays).
    void requestClose(bool withSave);
    // The change timer's tick: "Uložiť" enabled exactly when changed.
    void Timer_ChangedRecordTimer();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadElectricSignFromIniFile();
    // Reads a picture file; raises when it is no picture the platform reads.
    static QImage citatObrazok(const QString& path);
    void zobrazit(const QImage& image);
    void ulozitUdaje();
    void tlacit(const QStringList& args);
    void obnovitTlac();
    static QString dialogIniFile();

    QString globFileNameElectricSign;
    QString globLoadedPathToImage;
    QString globTempImageCesta;
    QImage picture_;
    bool saved_ = false;
    bool closing_ = false;
};
