/*
 * Holds the names by which the 66 books can be typed, and hands out one book's names as a list. A
 * row's position in the table is the book's number: Genesis is 0, John 42 and Revelation 65, so a
 * row moved or left out would shift the names of the books after it. Adjacent literals in a row
 * are joined by the language before the text is split. That is why a line that continues on the
 * next ends in '|': without it the last name of one line and the first of the next would become
 * one word. The reference parser turns these names into its search keys.
 */
#include "study/booknames.h"

namespace {

// Per book, in canon order: names and usual abbreviations in English, Spanish, German,
// French, Russian, Chinese (simplified and traditional), Hebrew, Arabic and Greek, split
// by '|'. Written as people write them; the parser folds case, accents and points, so each
// needs one spelling. A numbered book is written with its number first, and the parser
// reads "I Cor", "First Corinthians", "Α΄ Κορ", "שמואל א" and "صموئيل الأول" that way too.
const char16_t* const kNames[66] = {
    // Genesis
    u"Genesis|Gen|Ge|Gn|Génesis|Gén|1 Mose|1 Mo|1 Mos|Genèse|Бытие|Быт|Бт|创世记|創世記|創世紀|创|創|"
    u"בראשית|בר|التكوين|تكوين|تك|Γένεσις|Γένεση|Γεν|Γε",
    // Exodus
    u"Exodus|Exod|Exo|Ex|Éxodo|Éx|2 Mose|2 Mo|2 Mos|Exode|Исход|Исх|出埃及记|出埃及記|出|"
    u"שמות|שמ|الخروج|خروج|خر|Έξοδος|Εξ|Εξοδ",
    // Leviticus
    u"Leviticus|Lev|Le|Lv|Levítico|3 Mose|3 Mo|3 Mos|Lévitique|Левит|Лев|Лв|利未记|利未記|利|"
    u"ויקרא|ויק|اللاويين|لاويين|لا|Λευιτικόν|Λευιτικό|Λευ|Λε",
    // Numbers
    u"Numbers|Num|Nu|Nm|Nb|Números|Núm|4 Mose|4 Mo|4 Mos|Nombres|Числа|Чис|Чс|民数记|民數記|民|"
    u"במדבר|במ|العدد|عدد|عد|Αριθμοί|Αριθ|Αρ",
    // Deuteronomy
    u"Deuteronomy|Deut|Deu|Dt|Deuteronomio|5 Mose|5 Mo|5 Mos|Deutéronome|Второзаконие|Втор|Вт|"
    u"申命记|申命記|申|דברים|דב|التثنية|تثنية|تث|Δευτερονόμιον|Δευτερονόμιο|Δευτ|Δτ",
    // Joshua
    u"Joshua|Josh|Jos|Jsh|Josué|Josua|Иисус Навин|Навин|Нав|Ис Нав|约书亚记|約書亞記|书|書|"
    u"יהושע|יהו|يشوع|يش|Ιησούς του Ναυή|Ιησούς Ναυή|Ιη|Ιησ Ναυή",
    // Judges
    u"Judges|Judg|Jdg|Jg|Jdgs|Jueces|Jue|Richter|Ri|Richt|Juges|Судьи|Суд|Сд|士师记|士師記|士|"
    u"שופטים|שופ|القضاة|قضاة|قض|Κριταί|Κριτές|Κρ",
    // Ruth
    u"Ruth|Rth|Ru|Rut|Rt|Руфь|Руф|Рф|路得记|路得記|得|רות|راعوث|را|Ρουθ|Ρθ",
    // 1 Samuel
    u"1 Samuel|1 Sam|1 Sa|1 Sm|1 S|1 Царств|1 Цар|1 Ц|撒母耳记上|撒母耳記上|撒上|1 שמואל|שמואל א|"
    u"1 שמ|صموئيل الأول|1 صموئيل|1 صم|1 Σαμουήλ|1 Σαμ|1 Βασιλειών",
    // 2 Samuel
    u"2 Samuel|2 Sam|2 Sa|2 Sm|2 S|2 Царств|2 Цар|2 Ц|撒母耳记下|撒母耳記下|撒下|2 שמואל|שמואל ב|"
    u"2 שמ|صموئيل الثاني|2 صموئيل|2 صم|2 Σαμουήλ|2 Σαμ|2 Βασιλειών",
    // 1 Kings
    u"1 Kings|1 Kgs|1 Ki|1 Kin|1 K|1 Reyes|1 Re|1 R|1 Könige|1 Kön|1 Kö|1 Kon|1 Rois|3 Царств|3 Цар|3 Ц|"
    u"列王纪上|列王紀上|王上|1 מלכים|מלכים א|1 מל|الملوك الأول|1 الملوك|1 مل|1 Βασιλέων|1 Βασ|3 Βασιλειών",
    // 2 Kings
    u"2 Kings|2 Kgs|2 Ki|2 Kin|2 K|2 Reyes|2 Re|2 R|2 Könige|2 Kön|2 Kö|2 Kon|2 Rois|4 Царств|4 Цар|4 Ц|"
    u"列王纪下|列王紀下|王下|2 מלכים|מלכים ב|2 מל|الملوك الثاني|2 الملوك|2 مل|2 Βασιλέων|2 Βασ|4 Βασιλειών",
    // 1 Chronicles
    u"1 Chronicles|1 Chron|1 Chr|1 Ch|1 Crónicas|1 Cr|1 Cró|1 Chronik|1 Chroniques|1 Паралипоменон|1 Пар|"
    u"历代志上|歷代志上|代上|1 דברי הימים|דברי הימים א|1 דה|أخبار الأيام الأول|1 أخبار|1 أخ|"
    u"1 Χρονικών|1 Χρον|1 Παραλειπομένων|1 Παρ",
    // 2 Chronicles
    u"2 Chronicles|2 Chron|2 Chr|2 Ch|2 Crónicas|2 Cr|2 Cró|2 Chronik|2 Chroniques|2 Паралипоменон|2 Пар|"
    u"历代志下|歷代志下|代下|2 דברי הימים|דברי הימים ב|2 דה|أخبار الأيام الثاني|2 أخبار|2 أخ|"
    u"2 Χρονικών|2 Χρον|2 Παραλειπομένων|2 Παρ",
    // Ezra
    u"Ezra|Ezr|Esdras|Esd|Esra|Esr|Ездра|Езд|以斯拉记|以斯拉記|拉|עזרא|עז|عزرا|عز|Έσδρας|Εσδρ|Εσδ",
    // Nehemiah
    u"Nehemiah|Neh|Ne|Nehemías|Nehemia|Néhémie|Неемия|Неем|Нм|尼希米记|尼希米記|尼|נחמיה|נחמ|نحميا|نح|"
    u"Νεεμίας|Νεεμ|Νε",
    // Esther
    u"Esther|Esth|Est|Ester|Есфирь|Есф|以斯帖记|以斯帖記|斯|אסתר|אס|أستير|أس|Εσθήρ|Εσθ",
    // Job
    u"Job|Jb|Hiob|Hi|Иов|Ив|约伯记|約伯記|伯|איוב|أيوب|أي|Ιώβ|Ιβ",
    // Psalms
    u"Psalms|Psalm|Ps|Psa|Pss|Psm|Pslm|Salmos|Salmo|Sal|Psalmen|Psaumes|Psaume|Псалтирь|Псалмы|Псалом|Пс|"
    u"诗篇|詩篇|诗|詩|תהלים|תהילים|תה|المزامير|مزامير|مزمور|مز|Ψαλμοί|Ψαλμός|Ψαλ|Ψλ",
    // Proverbs
    u"Proverbs|Prov|Pro|Prv|Pr|Proverbios|Sprüche|Spr|Sprueche|Proverbes|Притчи|Притч|Прит|箴言|箴|משלי|מש|"
    u"الأمثال|أمثال|أم|Παροιμίαι|Παροιμίες|Παροιμ",
    // Ecclesiastes
    u"Ecclesiastes|Eccl|Eccles|Ecc|Ec|Qoh|Qohelet|Eclesiastés|Ecl|Prediger|Pred|Kohelet|Ecclésiaste|Qo|"
    u"Екклесиаст|Еккл|Ек|传道书|傳道書|传|傳|קהלת|קה|الجامعة|جامعة|جا|Εκκλησιαστής|Εκκλ|Εκ",
    // Song of Songs
    u"Song of Songs|Song of Solomon|Song|Sos|Cant|Canticles|Cantares|Cantar de los Cantares|Cnt|Hohelied|Hld|Hl|"
    u"Cantique des Cantiques|Cantique|Ct|Песнь Песней|Песн|Пес|雅歌|歌|שיר השירים|שה״ש|שהש|نشيد الأنشاد|نشيد|نش|"
    u"Άσμα Ασμάτων|Άσμα|Ασ",
    // Isaiah
    u"Isaiah|Isa|Is|Isaías|Jesaja|Jes|Ésaïe|Esaïe|Isaïe|Es|Исаия|Ис|以赛亚书|以賽亞書|赛|賽|ישעיהו|ישעיה|יש|"
    u"إشعياء|إش|Ησαΐας|Ησ",
    // Jeremiah
    u"Jeremiah|Jer|Je|Jr|Jeremías|Jeremia|Jérémie|Иеремия|Иер|Ир|耶利米书|耶利米書|耶|ירמיהו|ירמיה|יר|"
    u"إرميا|إر|Ιερεμίας|Ιερ",
    // Lamentations
    u"Lamentations|Lam|La|Lm|Lamentaciones|Klagelieder|Klgl|Kla|Плач Иеремии|Плач|Плч|耶利米哀歌|哀|איכה|"
    u"مراثي إرميا|مراثي|مرا|Θρήνοι|Θρ",
    // Ezekiel
    u"Ezekiel|Ezek|Eze|Ezk|Ezequiel|Ez|Hesekiel|Hes|Ezechiel|Ézéchiel|Иезекииль|Иез|Из|以西结书|以西結書|结|結|"
    u"יחזקאל|יח|حزقيال|حز|Ιεζεκιήλ|Ιεζ",
    // Daniel
    u"Daniel|Dan|Da|Dn|Даниил|Дан|Дн|但以理书|但以理書|但|דניאל|דנ|دانيال|دا|Δανιήλ|Δαν|Δα",
    // Hosea
    u"Hosea|Hos|Ho|Oseas|Os|Osée|Осия|Ос|何西阿书|何西阿書|何|הושע|הו|هوشع|هو|Ωσηέ|Ωσ",
    // Joel
    u"Joel|Jl|Joe|Joël|Иоиль|Иоил|约珥书|約珥書|珥|יואל|يوئيل|يوء|Ιωήλ|Ιωλ",
    // Amos
    u"Amos|Am|Amós|Амос|Ам|阿摩司书|阿摩司書|摩|עמוס|עמ|عاموس|عا|Αμώς|Αμ",
    // Obadiah
    u"Obadiah|Obad|Ob|Abdías|Abd|Obadja|Abdias|Ab|Авдий|Авд|俄巴底亚书|俄巴底亞書|俄|עובדיה|עו|عوبديا|عو|"
    u"Αβδιού|Αβδ",
    // Jonah
    u"Jonah|Jon|Jnh|Jonás|Jona|Jonas|Иона|Ион|约拿书|約拿書|拿|יונה|يونان|يون|Ιωνάς|Ιων",
    // Micah
    u"Micah|Mic|Miqueas|Miq|Mi|Micha|Michée|Михей|Мих|弥迦书|彌迦書|弥|彌|מיכה|מי|ميخا|مي|Μιχαίας|Μιχ",
    // Nahum
    u"Nahum|Nah|Na|Nahúm|Наум|Нау|那鸿书|那鴻書|鸿|鴻|נחום|ناحوم|نا|Ναούμ|Ναουμ|Να",
    // Habakkuk
    u"Habakkuk|Hab|Hb|Habacuc|Habakuk|Ha|Аввакум|Авв|哈巴谷书|哈巴谷書|哈|חבקוק|חב|حبقوق|حب|Αββακούμ|Αββ",
    // Zephaniah
    u"Zephaniah|Zeph|Zep|Zp|Sofonías|Sof|Zephanja|Zef|Sophonie|So|Софония|Соф|西番雅书|西番雅書|番|צפניה|צפ|"
    u"صفنيا|صف|Σοφονίας|Σοφ",
    // Haggai
    u"Haggai|Hag|Hg|Hageo|Agg|Aggée|Ag|Аггей|Агг|哈该书|哈該書|该|該|חגי|حجي|حج|Αγγαίος|Αγγ",
    // Zechariah
    u"Zechariah|Zech|Zec|Zc|Zacarías|Zac|Sacharja|Sach|Zacharie|Za|Захария|Зах|撒迦利亚书|撒迦利亞書|亚|亞|"
    u"זכריה|זכ|زكريا|زك|Ζαχαρίας|Ζαχ",
    // Malachi
    u"Malachi|Mal|Ml|Malaquías|Maleachi|Malachie|Малахия|Мал|玛拉基书|瑪拉基書|玛|瑪|מלאכי|מלא|ملاخي|ملا|"
    u"Μαλαχίας|Μαλ",
    // Matthew
    u"Matthew|Matt|Mat|Mt|Mateo|Matthäus|Matthaeus|Matthieu|От Матфея|Матфея|Матфей|Мф|马太福音|馬太福音|太|"
    u"מתי|متى|مت|Κατά Ματθαίον|Ματθαίος|Ματθ|Μτ",
    // Mark
    u"Mark|Mrk|Mar|Mk|Mr|Marcos|Marc|Mc|Markus|От Марка|Марка|Марк|Мк|马可福音|馬可福音|可|מרקוס|מרק|مرقس|مر|"
    u"Κατά Μάρκον|Μάρκος|Μαρκ|Μκ",
    // Luke
    u"Luke|Luk|Lk|Lucas|Luc|Lc|Lukas|От Луки|Луки|Лука|Лк|路加福音|路|לוקס|לוק|لوقا|لو|Κατά Λουκάν|Λουκάς|Λουκ|Λκ",
    // John
    u"John|Jhn|Jn|Joh|Juan|Johannes|Jean|От Иоанна|Иоанна|Иоанн|Ин|约翰福音|約翰福音|约|約|יוחנן|יוח|يوحنا|يو|"
    u"Κατά Ιωάννην|Ιωάννης|Ιωαν|Ιω",
    // Acts
    u"Acts|Act|Ac|Hechos|Hch|Hech|Apostelgeschichte|Apg|Actes|Деяния|Деян|使徒行传|使徒行傳|徒|"
    u"מעשי השליחים|מעשים|מה״ש|أعمال الرسل|أعمال|أع|Πράξεις|Πραξ|Πρ",
    // Romans
    u"Romans|Rom|Ro|Rm|Romanos|Römer|Röm|Roemer|Romains|Римлянам|Рим|罗马书|羅馬書|罗|羅|הרומים|רומים|רומ|"
    u"رومية|رو|Ρωμαίους|Προς Ρωμαίους|Ρωμ|Ρω",
    // 1 Corinthians
    u"1 Corinthians|1 Cor|1 Co|1 Corintios|1 Korinther|1 Kor|1 Corinthiens|1 Коринфянам|1 Кор|哥林多前书|"
    u"哥林多前書|林前|1 קורינתים|קורינתים א|1 קור|كورنثوس الأولى|1 كورنثوس|1 كو|1 Κορινθίους|1 Κορ|1 Κο",
    // 2 Corinthians
    u"2 Corinthians|2 Cor|2 Co|2 Corintios|2 Korinther|2 Kor|2 Corinthiens|2 Коринфянам|2 Кор|哥林多后书|"
    u"哥林多後書|林后|林後|2 קורינתים|קורינתים ב|2 קור|كورنثوس الثانية|2 كورنثوس|2 كو|2 Κορινθίους|2 Κορ|2 Κο",
    // Galatians
    u"Galatians|Gal|Ga|Gálatas|Gá|Galater|Galates|Галатам|Гал|加拉太书|加拉太書|加|הגלטים|גלטים|גל|غلاطية|غل|"
    u"Γαλάτας|Γαλ",
    // Ephesians
    u"Ephesians|Eph|Ephes|Efesios|Ef|Efe|Epheser|Éphésiens|Ep|Ефесянам|Еф|以弗所书|以弗所書|弗|האפסים|אפסים|אפ|"
    u"أفسس|أف|Εφεσίους|Εφ",
    // Philippians
    u"Philippians|Phil|Php|Pp|Filipenses|Fil|Flp|Philipper|Philippiens|Ph|Филиппийцам|Флп|腓立比书|腓立比書|腓利比书|腓利比書|腓|"
    u"הפיליפים|פיליפים|פיל|فيلبي|في|Φιλιππησίους|Φιλιπ|Φιλ",
    // Colossians
    u"Colossians|Col|Colosenses|Kolosser|Kol|Colossiens|Колоссянам|Кол|歌罗西书|歌羅西書|西|הקולוסים|קולוסים|"
    u"קול|كولوسي|كول|Κολοσσαείς|Κολ",
    // 1 Thessalonians
    u"1 Thessalonians|1 Thess|1 Thes|1 Th|1 Tesalonicenses|1 Tes|1 Ts|1 Thessalonicher|1 Thessaloniciens|1 Thesaloniciens|"
    u"1 Фессалоникийцам|1 Фес|帖撒罗尼迦前书|帖撒羅尼迦前書|帖前|1 תסלוניקים|1 תס|تسالونيكي الأولى|1 تسالونيكي|"
    u"1 تس|1 Θεσσαλονικείς|1 Θεσ|1 Θε",
    // 2 Thessalonians
    u"2 Thessalonians|2 Thess|2 Thes|2 Th|2 Tesalonicenses|2 Tes|2 Ts|2 Thessalonicher|2 Thessaloniciens|2 Thesaloniciens|"
    u"2 Фессалоникийцам|2 Фес|帖撒罗尼迦后书|帖撒羅尼迦後書|帖后|帖後|2 תסלוניקים|2 תס|تسالونيكي الثانية|"
    u"2 تسالونيكي|2 تس|2 Θεσσαλονικείς|2 Θεσ|2 Θε",
    // 1 Timothy
    u"1 Timothy|1 Tim|1 Ti|1 Tm|1 Timoteo|1 Timotheus|1 Timothée|1 Тимофею|1 Тим|提摩太前书|提摩太前書|提前|"
    u"1 טימותיאוס|1 טימ|تيموثاوس الأولى|1 تيموثاوس|1 تي|1 Τιμόθεον|1 Τιμ",
    // 2 Timothy
    u"2 Timothy|2 Tim|2 Ti|2 Tm|2 Timoteo|2 Timotheus|2 Timothée|2 Тимофею|2 Тим|提摩太后书|提摩太後書|提后|提後|"
    u"2 טימותיאוס|2 טימ|تيموثاوس الثانية|2 تيموثاوس|2 تي|2 Τιμόθεον|2 Τιμ",
    // Titus
    u"Titus|Tit|Tt|Tito|Tite|Титу|Тит|提多书|提多書|多|טיטוס|טיט|تيطس|تيط|Τίτον|Τιτ",
    // Philemon
    u"Philemon|Phlm|Philem|Phm|Filemón|Flm|Phim|Philémon|Филимону|Флм|腓利门书|腓利門書|门|門|פילימון|פילימ|"
    u"فليمون|فل|Φιλήμονα|Φλμ",
    // Hebrews
    u"Hebrews|Heb|Hebreos|He|Hebräer|Hebr|Hebraeer|Hébreux|Евреям|Евр|希伯来书|希伯來書|来|來|העברים|עברים|עבר|"
    u"العبرانيين|عبرانيين|عب|Εβραίους|Εβρ",
    // James
    u"James|Jas|Jm|Santiago|Stg|San|Jakobus|Jak|Jacques|Jaques|Jc|Иакова|Иак|雅各书|雅各書|雅|יעקב|יעק|يعقوب|يع|"
    u"Ιακώβου|Ιακ",
    // 1 Peter
    u"1 Peter|1 Pet|1 Pe|1 Pt|1 P|1 Pedro|1 Ped|1 Petrus|1 Petr|1 Pierre|1 Петра|1 Пет|彼得前书|彼得前書|彼前|"
    u"1 פטרוס|פטרוס א|1 פט|بطرس الأولى|1 بطرس|1 بط|1 Πέτρου|1 Πετ|1 Πε",
    // 2 Peter
    u"2 Peter|2 Pet|2 Pe|2 Pt|2 P|2 Pedro|2 Ped|2 Petrus|2 Petr|2 Pierre|2 Петра|2 Пет|彼得后书|彼得後書|彼后|彼後|"
    u"2 פטרוס|פטרוס ב|2 פט|بطرس الثانية|2 بطرس|2 بط|2 Πέτρου|2 Πετ|2 Πε",
    // 1 John
    u"1 John|1 Jn|1 Jhn|1 Jo|1 Joh|1 Juan|1 Johannes|1 Jean|1 Иоанна|1 Ин|约翰一书|約翰一書|约翰壹书|約翰壹書|约一|約一|約壹|"
    u"1 יוחנן|יוחנן א|1 יוח|يوحنا الأولى|1 يوحنا|1 يو|1 Ιωάννου|1 Ιω",
    // 2 John
    u"2 John|2 Jn|2 Jhn|2 Jo|2 Joh|2 Juan|2 Johannes|2 Jean|2 Иоанна|2 Ин|约翰二书|約翰二書|约翰贰书|約翰貳書|约二|約二|約貳|"
    u"2 יוחנן|יוחנן ב|2 יוח|يوحنا الثانية|2 يوحنا|2 يو|2 Ιωάννου|2 Ιω",
    // 3 John
    u"3 John|3 Jn|3 Jhn|3 Jo|3 Joh|3 Juan|3 Johannes|3 Jean|3 Иоанна|3 Ин|约翰三书|約翰三書|约翰叁书|約翰參書|约三|約三|約參|"
    u"3 יוחנן|יוחנן ג|3 יוח|يوحنا الثالثة|3 يوحنا|3 يو|3 Ιωάννου|3 Ιω",
    // Jude
    u"Jude|Jud|Jd|Judas|Иуды|Иуда|Иуд|犹大书|猶大書|犹|猶|יהודה|يهوذا|يه|Ιούδα|Ιουδ|Ιδ",
    // Revelation
    u"Revelation|Revelations|Rev|Re|Rv|Apocalypse|Apocalipsis|Apoc|Ap|Offenbarung|Offb|Откровение|Откр|Отк|"
    u"启示录|啟示錄|启|啟|התגלות|חזון יוחנן|התג|رؤيا يوحنا|رؤيا|الرؤيا|Αποκάλυψις|Αποκάλυψη|Αποκ|Απ",
};

} // namespace

namespace booknames {

// Works out a fresh list from the constant row on each call, so the caller may keep or change what
// it gets. The reference parser asks once per book while it fills its shared key list and does not
// come back here for each lookup. The order of names within a row carries no weight there, because
// the keys are sorted afterwards. What counts is the row a name stands in: "1 Царств" belongs to 1
// Samuel (row 8) and "3 Царств" to 1 Kings (row 10), so the number in a name need not agree with
// the number in the English one.
QStringList builtIn(int book)
{
    // Both ends are checked because the number is used directly as an index: -1 and 66 give an
    // empty list, 0 and 65 are the first and last rows. The size is cast to int so that the
    // comparison stays signed. The bound follows the table's declared length, not the number of
    // rows filled in.
    if (book < 0 || book >= int(std::size(kNames)))
        return {};
    // The row is read up to its terminating zero and cut only at '|', so blanks inside a name
    // survive: "Cantar de los Cantares" stays one name, and "1 Sam" keeps its number. For Ruth the
    // list begins "Ruth", "Rth", "Ru". Empty pieces are skipped, so a doubled or closing '|' adds
    // no blank name.
    return QString::fromUtf16(kNames[book]).split(u'|', Qt::SkipEmptyParts);
}

} // namespace booknames
