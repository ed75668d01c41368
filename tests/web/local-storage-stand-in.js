// Node has no localStorage: this stand-in, loaded before the unit tests (--pre-js), behaves
// like the browser's for the store tests: string items, a quota that throws
// QuotaExceededError, and a blocked mode in which every access throws SecurityError (site
// data refused). The tests steer it through globalThis.kestronyStorageStandIn.
if (typeof globalThis.localStorage === 'undefined' && typeof window === 'undefined') {
  (function () {
    var items = new Map();
    var control = { quotaChars: Infinity, blocked: false };
    var domError = function (name) {
      var e = new Error(name);
      e.name = name;
      return e;
    };
    var used = function (exceptKey) {
      var n = 0;
      items.forEach(function (v, k) { if (k !== exceptKey) n += k.length + v.length; });
      return n;
    };
    var storage = {
      getItem: function (k) { k = String(k); return items.has(k) ? items.get(k) : null; },
      setItem: function (k, v) {
        k = String(k); v = String(v);
        if (used(k) + k.length + v.length > control.quotaChars) throw domError('QuotaExceededError');
        items.set(k, v);
      },
      removeItem: function (k) { items.delete(String(k)); },
      clear: function () { items.clear(); },
      key: function (i) { return Array.from(items.keys())[i] === undefined ? null : Array.from(items.keys())[i]; },
      get length() { return items.size; }
    };
    control.reset = function () { items.clear(); control.quotaChars = Infinity; control.blocked = false; };
    Object.defineProperty(globalThis, 'localStorage', {
      configurable: true,
      get: function () {
        if (control.blocked) throw domError('SecurityError');
        return storage;
      }
    });
    globalThis.kestronyStorageStandIn = control;
  })();
}
