// Starts the program and says in plain words, in the chosen language, why
// it cannot start: a page opened from the disk, a browser without WebGL 2, a
// file of the page that does not load or arrives damaged, window settings in
// the address that cannot make a window. embm.wasm and embm.data are
// downloaded here with their progress shown, checked, and handed to embm.js,
// which is loaded last. Needs embm_page.js (window.embmPage) first.
"use strict";

(function () {
  var params = new URLSearchParams(location.search);
  var seen = window.embmSeen;
  seen.started = true;

  // The settings reader's number: a sign, then digits up to the first other
  // character; nothing is 0.
  function settingNumber(text) {
    var m = /^\s*([+-]?)(\d*)/.exec(text || "");
    var n = m[2] ? parseInt(m[2], 10) : 0;
    return m[1] === "-" ? -n : n;
  }
  // The last value of a setting in the address (later lines win), by the
  // settings reader's case-blind name.
  function addressSetting(name) {
    var value = null;
    params.forEach(function (v, k) { if (k.toLowerCase() === name) value = v; });
    return value;
  }
  var languageValue = addressSetting("language");
  var english = !(languageValue !== null && settingNumber(languageValue) === 1);

  var TEXTS = {
    en: {
      fileAddress: "This page cannot run from a file on the disk: the browser does not let it fetch its own files " +
        "from a file:// address. Serve the folder over HTTP instead, for example with scripts/web (or " +
        "\"python3 -m http.server\" in the folder), and open the address it prints.",
      noWebGL2: "This browser cannot show the demo: it offers no WebGL 2 (it may be switched off, the graphics " +
        "driver may be blocked, or there is no display). Try another browser, or turn on hardware " +
        "acceleration in the browser's settings, and reload the page.",
      notLoaded: function (file, why) {
        return "The page's file " + file + " could not be loaded (" + why + "). Check that it is in the page's " +
          "folder on the server, then reload the page.";
      },
      damaged: function (file, why) {
        return "The page's file " + file + " is damaged (" + why + "). Copy it into the page's folder again, " +
          "then reload the page.";
      },
      noAnswer: "the server did not answer",
      answered: function (status) { return "the server answered " + status; },
      shortFile: function (got, wanted) { return got + " bytes instead of " + wanted; },
      notWasm: "it is not a complete WebAssembly program",
      notScript: "it is not a complete script",
      downloading: function (percent, got, total) {
        return "Downloading the demo: " + percent + " % (" + mb(got) + " of " + mb(total) + " MB)";
      },
      downloadingUnknown: function (got) { return "Downloading the demo: " + mb(got) + " MB"; },
      starting: "Starting the demo\u2026",
      internal: function (what) {
        return "The demo stopped with an internal error (" + what + "). Reload the page to try again.";
      },
      badWindow: function (pairs, fixed) {
        return "The address's setting " + pairs + " cannot make a window: width and height are whole numbers " +
          "from 1 to 16384 (0 or nothing means the settings file's size). This address works: " + fixed;
      },
      contextLost: "The browser has taken the graphics away from the page (WebGL context lost), as it does with " +
        "pages in the background. The demo goes on by itself when the browser gives them back; if it does " +
        "not, reload the page.",
      running: "Running. Hold H for help; Escape ends the demo.",
      busy: "Making your picture into the demo\u2026",
      keysTaken: "The browser's downloads took the keys: click the picture to go on.",
      ended: "The demo has ended. Reload the page to start it again.",
      stopped: function (status) { return "The demo has stopped (status " + status + "). Reload the page to try again."; },
      stoppedBy: function (status) { return "The demo has stopped (status " + status + "):"; },
    },
    sk: {
      fileAddress: "T\u00e1to str\u00e1nka nem\u00f4\u017ee be\u017ea\u0165 zo s\u00faboru na disku: prehliada\u010d jej " +
        "nedovol\u00ed na\u010d\u00edta\u0165 vlastn\u00e9 s\u00fabory z adresy file://. Spr\u00edstupnite " +
        "prie\u010dinok cez HTTP, napr\u00edklad pomocou scripts/web (alebo \"python3 -m http.server\" v " +
        "prie\u010dinku), a otvorte adresu, ktor\u00fa vyp\u00ed\u0161e.",
      noWebGL2: "Tento prehliada\u010d nevie demo zobrazi\u0165: nepon\u00faka WebGL 2 (m\u00f4\u017ee by\u0165 " +
        "vypnut\u00e9, ovl\u00e1da\u010d grafiky m\u00f4\u017ee by\u0165 zablokovan\u00fd alebo ch\u00fdba " +
        "displej). Sk\u00faste in\u00fd prehliada\u010d alebo v jeho nastaveniach zapnite hardv\u00e9rov\u00e9 " +
        "zr\u00fdchlenie a str\u00e1nku na\u010d\u00edtajte znova.",
      notLoaded: function (file, why) {
        return "S\u00fabor str\u00e1nky " + file + " sa nepodarilo na\u010d\u00edta\u0165 (" + why + "). " +
          "Skontrolujte, \u017ee je v prie\u010dinku str\u00e1nky na serveri, a str\u00e1nku na\u010d\u00edtajte znova.";
      },
      damaged: function (file, why) {
        return "S\u00fabor str\u00e1nky " + file + " je po\u0161koden\u00fd (" + why + "). Skop\u00edrujte ho do " +
          "prie\u010dinka str\u00e1nky znova a str\u00e1nku na\u010d\u00edtajte znova.";
      },
      noAnswer: "server neodpovedal",
      answered: function (status) { return "server odpovedal " + status; },
      shortFile: function (got, wanted) { return got + " bajtov namiesto " + wanted; },
      notWasm: "nie je to \u00fapln\u00fd program WebAssembly",
      notScript: "nie je to \u00fapln\u00fd skript",
      downloading: function (percent, got, total) {
        return "S\u0165ahuje sa demo: " + percent + " % (" + mb(got).replace(".", ",") + " z " +
          mb(total).replace(".", ",") + " MB)";
      },
      downloadingUnknown: function (got) { return "S\u0165ahuje sa demo: " + mb(got).replace(".", ",") + " MB"; },
      starting: "Sp\u00fa\u0161\u0165a sa demo\u2026",
      internal: function (what) {
        return "Demo sa zastavilo pre vn\u00fatorn\u00fa chybu (" + what + "). Str\u00e1nku na\u010d\u00edtajte znova.";
      },
      badWindow: function (pairs, fixed) {
        return "Nastavenie " + pairs + " v adrese nevie vytvori\u0165 okno: \u0161\u00edrka a v\u00fd\u0161ka s\u00fa " +
          "cel\u00e9 \u010d\u00edsla od 1 do 16384 (0 alebo ni\u010d znamen\u00e1 ve\u013ekos\u0165 zo s\u00faboru " +
          "nastaven\u00ed). T\u00e1to adresa funguje: " + fixed;
      },
      contextLost: "Prehliada\u010d str\u00e1nke vzal grafiku (WebGL context lost), ako to rob\u00ed so " +
        "str\u00e1nkami v pozad\u00ed. Demo pokra\u010duje samo, ke\u010f ju prehliada\u010d vr\u00e1ti; ak nie, " +
        "str\u00e1nku na\u010d\u00edtajte znova.",
      running: "Be\u017e\u00ed. Podr\u017ete H pre pomoc; Escape demo ukon\u010d\u00ed.",
      busy: "V\u00e1\u0161 obr\u00e1zok sa vklad\u00e1 do dema\u2026",
      keysTaken: "S\u0165ahovanie s\u00faborov v prehliada\u010di vzalo kl\u00e1vesy: kliknite na obr\u00e1zok a pokra\u010dujte.",
      ended: "Demo skon\u010dilo. Na\u010d\u00edtajte str\u00e1nku znova, ak ho chcete spusti\u0165.",
      stopped: function (status) {
        return "Demo sa zastavilo (stav " + status + "). Str\u00e1nku na\u010d\u00edtajte znova.";
      },
      stoppedBy: function (status) { return "Demo sa zastavilo (stav " + status + "):"; },
    },
  };
  var T = english ? TEXTS.en : TEXTS.sk;
  embmPage.texts = T;

  function mb(bytes) { return (bytes / 1048576).toFixed(1); }

  // A failure ends the start: its text stays on the status line.
  function fail(what, text) {
    if (seen.failure) return;
    seen.failure = { what: what, text: text };
    seen.stopped = -1;
    embmPage.setStatus(text, true);
    console.error("embm: " + text);
  }

  if (location.protocol === "file:") {
    fail("file", T.fileAddress);
    return;
  }

  function hasWebGL2() {
    try {
      var gl = document.createElement("canvas").getContext("webgl2");
      if (!gl) return false;
      var lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }
  if (!hasWebGL2()) {
    fail("webgl2", T.noWebGL2);
    return;
  }

  // Window settings from the address that no window can have: width and
  // height as the settings reader takes them (0 keeps the file's size).
  function badWindowSettings() {
    var bad = [];
    ["width", "height"].forEach(function (name) {
      var value = addressSetting(name);
      if (value === null) return;
      var n = settingNumber(value);
      if (n < 0 || n > 16384) bad.push(name);
    });
    return bad;
  }
  function addressWithout(names) {
    var kept = new URLSearchParams();
    params.forEach(function (v, k) { if (names.indexOf(k.toLowerCase()) < 0) kept.append(k, v); });
    var query = kept.toString();
    return location.origin + location.pathname + (query ? "?" + query : "");
  }
  // The window's own failures keep their message box; the page adds which
  // setting caused it and an address that works.
  var WINDOW_FAILURES = ["Chyba pri tvorbe okna.", "Nejde vytvorit GL Device Context.", "Nejde n\u00e1jst PixelFormat.",
                         "Nejde nastavit PixelFormat.", "Nejde vytvorit GL Rendering Context.",
                         "Nejde aktivovat GL Rendering Context."];
  embmPage.adviseOnDialog = function (text) {
    if (WINDOW_FAILURES.indexOf(text) < 0) return;
    var bad = badWindowSettings();
    if (!bad.length) return;
    var pairs = bad.map(function (name) { return name + "=" + addressSetting(name); }).join(", ");
    var fixed = addressWithout(bad);
    seen.advice = { settings: bad, address: fixed };
    embmPage.setAdvice(T.badWindow(pairs, fixed), fixed);
  };

  // One file of the page, with its progress; resolves with its bytes.
  var progress = {};
  function showProgress() {
    if (seen.failure) return;
    var got = 0, total = 0, known = true, answered = true;
    Object.keys(progress).forEach(function (k) {
      got += progress[k].got;
      if (progress[k].total === null) answered = false;
      else if (progress[k].total) total += progress[k].total;
      else known = false;
    });
    // Until every file has answered, the whole is not known yet: a share of
    // part of it would go back when the rest answers.
    if (!answered) return;
    var text = known && total ? T.downloading(Math.floor(100 * got / total), got, total) : T.downloadingUnknown(got);
    embmPage.setStatus(text);
    seen.progress.push(text);
  }
  function download(file) {
    progress[file] = { got: 0, total: null };
    return fetch(file).catch(function () {
      throw { what: "load", file: file, why: T.noAnswer };
    }).then(function (response) {
      if (!response.ok) throw { what: "load", file: file, why: T.answered(response.status + " " + response.statusText) };
      // A compressed answer's length is not the file's: then neither the
      // progress's whole nor the check can use it.
      var encoding = (response.headers.get("Content-Encoding") || "identity").toLowerCase();
      var length = encoding === "identity" ? parseInt(response.headers.get("Content-Length") || "0", 10) : 0;
      progress[file].total = length;
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function (b) { return { bytes: new Uint8Array(b), length: length }; });
      }
      var reader = response.body.getReader();
      var parts = [];
      function next() {
        return reader.read().then(function (step) {
          if (step.done) {
            var bytes = new Uint8Array(progress[file].got), at = 0;
            parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
            return { bytes: bytes, length: length };
          }
          parts.push(step.value);
          progress[file].got += step.value.length;
          showProgress();
          return next();
        });
      }
      return next();
    }).then(function (got) {
      if (got.length && got.bytes.length !== got.length)
        throw { what: "damaged", file: file, why: T.shortFile(got.bytes.length, got.length) };
      return got.bytes;
    });
  }
  function failFile(e) {
    if (e && e.file) fail(e.what + ":" + e.file, (e.what === "load" ? T.notLoaded : T.damaged)(e.file, e.why));
    else fail("internal", T.internal(String(e)));
  }

  Module.setStatus = function () { /* the page shows its own progress */ };
  Module.onAbort = function (what) {
    if (seen.failure) return;
    fail("abort", T.internal(what));
  };

  Promise.all([download("embm.wasm"), download("embm.data")]).then(function (files) {
    var wasm = files[0], data = files[1];
    if (!WebAssembly.validate(wasm)) throw { what: "damaged", file: "embm.wasm", why: T.notWasm };
    Module.wasmBinary = wasm;
    // The data's packer knows the data's size: a shorter file is damaged.
    Module.getPreloadedPackage = function (name, size) {
      if (data.length !== size) {
        failFile({ what: "damaged", file: "embm.data", why: T.shortFile(data.length, size) });
        throw new Error("embm.data is damaged");
      }
      var buffer = data.buffer;
      data = null;
      return buffer;
    };
    embmPage.setStatus(T.starting);
    var script = document.createElement("script");
    script.src = "embm.js";
    // A script's error does not say why: asking again does.
    script.onerror = function () {
      fetch("embm.js", { method: "HEAD" }).then(function (r) {
        return r.ok ? T.noAnswer : T.answered(r.status + " " + r.statusText);
      }, function () { return T.noAnswer; }).then(function (why) {
        failFile({ what: "load", file: "embm.js", why: why });
      });
    };
    // A script cut short never reaches its end, where it hands over its file
    // system.
    script.onload = function () {
      if (!Module.FS && !seen.failure) failFile({ what: "damaged", file: "embm.js", why: T.notScript });
    };
    document.body.appendChild(script);
  }).catch(failFile);
})();
